#pragma once
// TSalBlanketDM: the data module of the consignment delivery (object type
// 8106, "代销发货"), goods shipped to a customer who sells them on
// consignment: the shipping documents' engine (documents/sales/SalShipDM.h)
// with its differences — sources are the customer's approved orders
// (whatever their delivery progress) and stock issues only, an order line
// always takes its open quantity (no production-reported quantity), and
// the approving save sets the open delivery amount OpenDlvBalance to
// NetTotal (the server's hook).

#include "documents/sales/SalShipDM.h"

class TSalBlanketDM : public TSalShipDM {
public:
    static constexpr int ObjType = 8106;

    // Object type 8106, the providers QX_SALDocBlanket, QX_SALDocBlanketIt,
    // QX_SALDocBlanket (navigation), QX_SALDocBlanketExpns; the finder
    // TSalBlanketFindForm.
    explicit TSalBlanketDM(QObject* owner = nullptr);

    static const SalShipKind& Kind();
};
