#pragma once
// TPurReturnDM: the data module of the purchase return (object type 3304,
// "退货"), on the purchase document module. A return sends goods back to a
// supplier; its lines are typed or taken over from the supplier's
// receipts, credit notes, invoices (what is still returnable) and stock
// issues of the return's site, with the source reference, or copied from
// finished documents without any reference.
//
// Every save runs the server's document hooks of 3304; only the approving
// save (state not yet 3, DocStatus "AC") sets OpenDlvBalance := NetTotal
// ("暂估退货") and writes the batch and serial out-records of the lines
// (StockMark "D"); the server's hook lowers the sources, takes the goods
// out with ImmStocks and moves the supplier's ReturnBalance, once
// (server/routines, StockTag). Returns cannot be cancelled, restored or
// closed.

#include "documents/purchase/PurEntryDM.h"

#include <QPointer>

class TSelRefdocForm;
class TSelRefitForm;

class TPurReturnDM : public TPurEntryDM {
public:
    static constexpr int ObjType = 3304;

    // Object type 3304, the providers QX_PURDocReturn, QX_PURDocReturnIt,
    // QX_PURDocReturn (navigation), QX_PURDocReturnExpns; the finder
    // TPurReturnFindFrom.
    explicit TPurReturnDM(QObject* owner = nullptr);
    ~TPurReturnDM() override;

    void CancelDocument() override {}
    void RestoreDocument() override {}
    void CloseDocument() override {}

    // cdsEntry's before-apply: the server hooks run; the approving save
    // sets OpenDlvBalance := NetTotal and writes the out-records ("D"),
    // any other save none ("-").
    void cdsEntryBeforeApplyUpdates();
    bool BeforeApplyRunsAhead() const override { return true; }

    // "选择待退货" (copyMode false) and "复制" (true): the purchase take-over
    // (TPurEntryDM::RunSupplierSources) replacing the lines; pick mode takes
    // the source's posting accounts except an invoice's, and an invoice's
    // returnable quantity. Answers whether the line picker was confirmed.
    bool PickSourceLines(bool copyMode);

    TSelRefdocForm* DocPicker();
    TSelRefitForm* LinePicker();

protected:
    // The purchase defaults, then UpdOpening, WHOpening, IntoOpening "0",
    // OpenDlvBalance 0 and ImmStocks from the purchase option ImmStocks.
    void EntryAfterInsert() override;

private:
    QPointer<TSelRefdocForm> m_docPicker;
    QPointer<TSelRefitForm> m_linePicker;
};
