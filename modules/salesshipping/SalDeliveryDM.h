#pragma once
// TSalDeliveryDM: the data module of the sales delivery (object type 8102,
// "销售发货"), a member of the shipping documents' engine
// (documents/sales/SalShipDM.h). A delivery ships goods to a customer; its
// lines are typed like any sales line or taken over from the customer's
// approved orders, pre-invoices ("预开账单"), returns (their exchange) and
// stock issues ("销售出仓"). An order line reported from production
// delivers what production reported. Its approving save sets the open
// delivery amount OpenDlvBalance to DocTotal (the server's hook).

#include "documents/sales/SalShipDM.h"

class TSelRefdocForm;
class TSelRefitForm;

class TSalDeliveryDM : public TSalShipDM {
public:
    static constexpr int ObjType = 8102;

    // Object type 8102, the header, line, navigation and expense providers
    // QX_SALDocDelivery, QX_SALDocDeliveryIt, QX_SALDocDelivery,
    // QX_SALDocDeliveryExpns; the finder TSalDeliveryFindForm.
    explicit TSalDeliveryDM(QObject* owner = nullptr);

    // The delivery's kind: its providers, the four source kinds (orders,
    // pre-invoices, returns, stock issues) and its pickers.
    static const SalShipKind& Kind();
};
