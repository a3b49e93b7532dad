#pragma once
// TPurReceiptDM: the data module of the purchase receipt (object type 3302,
// "收货采购订单"), on the purchase document module. A receipt records goods
// received from a supplier; its lines are typed or taken over from the
// supplier's orders, pre-paid invoices, returns and stock receipts of the
// receipt's site (pending receipt, with the source reference and the
// quantity still expected, WaitQty), or copied from finished documents
// without any reference.
//
// Every save runs the server's document hooks of 3302; only the save that
// approves the receipt books its stock (with ImmStocks), lowers its sources
// and raises the supplier's balance there (server/routines, StockTag). That
// save also writes the batch and serial in-records of the lines (StockMark
// "A"). Receipts cannot be cancelled, restored or closed.

#include "documents/purchase/PurTakeOverDM.h"

class TPurReceiptDM : public TPurTakeOverDM {
public:
    static constexpr int ObjType = 3302;

    // Object type 3302, the providers QX_PURDocReceipt, QX_PURDocReceiptIt,
    // QX_PURDocReceipt (navigation), QX_PURDocReceiptExpns; the finder
    // TPurReceiptFindFrom; pickers titled by "收货".
    explicit TPurReceiptDM(QObject* owner = nullptr);

    // The base's unit picker; a unit chosen also converts WaitQty and then
    // CheckingQty from the old unit to the new one, each only when not 0.
    void ChangeLineUnit() override;

    // cdsEntry's before-apply: the server hooks run; the approving save
    // (state not yet 3, DocStatus "AC") writes the batch and serial
    // in-records (StockMark "A").
    void cdsEntryBeforeApplyUpdates() override;

protected:
    // "选择待收货" and "复制" replace the lines; pick mode takes the source's
    // posting accounts unless the source is an order or a stock receipt
    // based on one.
    TakeOverRules SourceRules() override;
    // The purchase defaults, then WHOpening, OutOpening, UpdOpening "0",
    // OpenDlvBalance 0 and ImmStocks from the purchase option ImmStocks.
    void EntryAfterInsert() override;
};
