#pragma once
// TInitDeliveryDM: the data module of the opening open delivery (object
// type 8112, "以往未清发货"): a delivery made before the account set
// started and still open (goods gone to the customer, not or not wholly
// invoiced). It is the shipping engine's opening member (documents/sales/
// SalShipDM.h, SalShipKind::opening) on the delivery's tables and
// providers, told apart from the deliveries by ObjType = 8112 (the
// module's list condition, for the finder and the navigation):
//
// - no source documents: its lines are typed or imported; a line's
//   WaitQty is kept (converted with a unit change) but never shown;
// - a new document has ImmStocks on, UpdOpening, WHOpening and IntoOpening
//   "0", no instalments and OpenDlvBalance 0;
// - every save runs the server's document hooks, none writes batch or
//   serial records and none a stock record; the approving save's mark on
//   the server sets OpenDlvBalance := NetTotal once and moves no stock;
//   the approval keeps the user's total and discount limits, runs no
//   credit check and hands nothing to the posting engine (no posting rule
//   for the type);
// - cancel, restore and close do nothing (the server refuses cancel and
//   restore for the delivery's provider).

#include "documents/sales/SalShipDM.h"

class TInitDeliveryDM : public TSalShipDM {
public:
    static constexpr int ObjType = 8112;

    // Object type 8112 on QX_SALDocDelivery, QX_SALDocDeliveryIt and
    // QX_SALDocDeliveryExpns; the finder TInitDeliveryFindForm.
    explicit TInitDeliveryDM(QObject* owner = nullptr);

    // The opening kind of the shipping engine.
    static const SalShipKind& Kind();
};
