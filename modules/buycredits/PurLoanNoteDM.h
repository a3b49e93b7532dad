#pragma once
// TPurLoanNoteDM: the data module of the purchase credit note (object type
// 3307, "贷项账单"), on the purchase document module, the twin of the
// purchase return (modules/buyrefunds). A credit note records what a
// supplier owes back for returned goods, for an invoice taken back or for
// a stock issue to the supplier, with an optional refund at once into a
// cash or bank account. Its lines are typed or taken over from the
// supplier's returns, pre-paid invoices, invoices (what is still
// returnable; such lines carry InvoiceRetrunTag) and stock issues of the
// note's site, or copied from finished documents without any reference.
//
// Every save runs the server's document hooks of 3307. The approving save
// (state not yet 3, DocStatus "AC") fixes the refund and open credit on the
// header before it is sent (TPurEntryDM::FixPaymentForApproval, DocInvoice
// 0, OpenDlvBalance := NetTotalFC) and writes the batch and serial
// out-records (StockMark "D"); the server's hook checks and sets them
// again, lowers the sources, takes the goods out with ImmStocks (not for
// a re-issue, PreInvoice) and leaves the open item. Credit notes cannot be
// cancelled, restored or closed.

#include "documents/purchase/PurTakeOverDM.h"

class TPurLoanNoteDM : public TPurTakeOverDM {
public:
    static constexpr int ObjType = 3307;

    // Object type 3307, the providers QX_PURDocLoanNote, QX_PURDocLoanNoteIt,
    // QX_PURDocLoanNote (navigation), QX_PURDocLoanNoteExpns; the finder
    // TPurLoanNoteFindFrom; pickers titled by "贷项"; no records written,
    // no hooks until a save.
    explicit TPurLoanNoteDM(QObject* owner = nullptr);

    // The base's unit picker; a unit chosen also converts WaitQty from the
    // old unit to the new one when it is not 0.
    void ChangeLineUnit() override;

    // cdsEntry's before-apply (above).
    void cdsEntryBeforeApplyUpdates() override;

protected:
    // "选择待对账" and "复制" replace the lines; pick mode takes every
    // source's posting accounts and an invoice's returnable quantity;
    // InvoiceRetrunTag marks the lines of the kind "采购账单".
    TakeOverRules SourceRules() override;
    // The purchase defaults, then ExportTax, Cashbill, PreInvoice false;
    // WHOpening, UpdOpening, OutOpening "0"; OpenDlvBalance, AcctPayment 0;
    // FixDate := DueDate; ImmStocks from the purchase option ImmStocks.
    void EntryAfterInsert() override;
};
