#pragma once
// TInitReceiptDM: the data module of the opening open receipt (object type
// 3312, "以往未清收货"): goods a supplier delivered before the account set
// started that were not yet invoiced. It is a purchase receipt in every
// respect of storage (the receipt's tables and providers, told apart by
// ObjType = 3312, the module's finder and navigation condition) on the
// purchase take-over layer, without sources:
//
// - a new document has ImmStocks off, WHOpening, OutOpening and
//   UpdOpening "0" and OpenDlvBalance 0;
// - every save runs the server's document hooks; only the approving one
//   acts there (server/routines/StockIssue, kind 3312): OpenDlvBalance :=
//   NetTotal once, the lines open for invoices and returns (OpenQty :=
//   Qty), the supplier's DlvBalance, and never any stock. No save writes
//   batch or serial records;
// - cancel, restore and close do nothing (the receipt's provider refuses
//   them on the server as well).

#include "documents/purchase/PurTakeOverDM.h"

class TInitReceiptDM : public TPurTakeOverDM {
public:
    static constexpr int ObjType = 3312;

    // Object type 3312 on QX_PURDocReceipt, QX_PURDocReceiptIt and
    // QX_PURDocReceiptExpns; the finder TInitReceiptFindFrom under
    // "ObjType = 3312".
    explicit TInitReceiptDM(QObject* owner = nullptr);

    // The base's unit picker; WaitQty and CheckingQty converted from the
    // old unit to the new one, each only when not 0.
    void ChangeLineUnit() override;

    // The server hooks on; the approving save (state not yet 3, DocStatus
    // "AC") sets OpenDlvBalance := NetTotal; no stock, batch or serial
    // records in any save.
    void cdsEntryBeforeApplyUpdates() override;

protected:
    TakeOverRules SourceRules() override { return {}; }
    // The purchase defaults, then ImmStocks off, WHOpening, OutOpening,
    // UpdOpening "0" and OpenDlvBalance 0.
    void EntryAfterInsert() override;
};
