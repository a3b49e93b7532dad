#pragma once
// TSalLoanNoteDM: the data module of the sales credit note (object type
// 8107, "贷项账单"), a member of the shipping documents' engine
// (documents/sales/SalShipDM.h). A credit note credits a customer for
// goods that came back (sales returns, customer stock issues), for the
// open part of a pre-invoice, or for an invoice's returned quantity not
// yet credited; or it is copied from completed documents as a template.
// A take-over replaces every line; the invoice kind's lines take the
// returned quantity (OReturnQty) and are flagged InvoiceRetrunTag; every
// kind gives its posting price and accounts as the base. A refund paid out
// at once (DocGathering on the cash or bank account PayAcctID) is booked
// at approval.
//
// Its approving save (the server's hook, server/routines/StockIssue) writes
// the sources back (never below 0; an excess refused under quantity
// control), books the goods back into stock with ImmStocks unless the note
// withdraws an invoice issued again (PreInvoice), and fixes the balance:
// DocBalance := DocTotal − refund, the refund booked, the invoice offset
// and open delivery amounts 0, FixDate the value date. The client writes
// none of these (an approved document's content is the server's). That
// save writes the inventory record unless PreInvoice, and posts the note.

#include "documents/sales/SalShipDM.h"

class TSalLoanNoteDM : public TSalShipDM {
public:
    static constexpr int ObjType = 8107;

    // Object type 8107, the header, line, navigation and expense providers
    // QX_SALDocLoanNote, QX_SALDocLoanNoteIt, QX_SALDocLoanNote,
    // QX_SALDocLoanNoteExpns; the finder TSalLoanNoteFindForm.
    explicit TSalLoanNoteDM(QObject* owner = nullptr);

    // The credit note's kind: its providers, the four source kinds
    // (returns, pre-invoices, invoices, stock issues) and its pickers.
    static const SalShipKind& Kind();

protected:
    // The shipping document's defaults, then the credit note's: ExportTax,
    // Cashbill, PreInvoice false; the progress flags "0"; OpenDlvBalance,
    // the refund booking and the invoice offset 0; FixDate the value date.
    void EntryAfterInsert() override;
};
