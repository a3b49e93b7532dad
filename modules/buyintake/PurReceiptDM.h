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

#include "documents/purchase/PurEntryDM.h"

#include <QPointer>

class TSelRefdocForm;
class TSelRefitForm;

class TPurReceiptDM : public TPurEntryDM {
public:
    static constexpr int ObjType = 3302;

    // Object type 3302, the providers QX_PURDocReceipt, QX_PURDocReceiptIt,
    // QX_PURDocReceipt (navigation), QX_PURDocReceiptExpns; the finder
    // TPurReceiptFindFrom.
    explicit TPurReceiptDM(QObject* owner = nullptr);
    ~TPurReceiptDM() override;

    void CancelDocument() override {}
    void RestoreDocument() override {}
    void CloseDocument() override {}
    // The base's unit picker; a unit chosen also converts WaitQty and then
    // CheckingQty from the old unit to the new one, each only when not 0.
    void ChangeLineUnit() override;

    // cdsEntry's before-apply: the server hooks run; the approving save
    // (state not yet 3, DocStatus "AC") writes the batch and serial
    // in-records (StockMark "A").
    void cdsEntryBeforeApplyUpdates();
    bool BeforeApplyRunsAhead() const override { return true; }

    // "选择待收货" (copyMode false) and "复制" (true): the purchase take-over
    // (TPurEntryDM::RunSupplierSources) replacing the lines; pick mode takes
    // the source's posting accounts unless the source is an order or a
    // stock receipt based on one. Answers whether the line picker was
    // confirmed.
    bool PickSourceLines(bool copyMode);

    TSelRefdocForm* DocPicker();
    TSelRefitForm* LinePicker();

protected:
    // The purchase defaults, then WHOpening, OutOpening, UpdOpening "0",
    // OpenDlvBalance 0 and ImmStocks from the purchase option ImmStocks.
    void EntryAfterInsert() override;

private:
    QPointer<TSelRefdocForm> m_docPicker;
    QPointer<TSelRefitForm> m_linePicker;
};
