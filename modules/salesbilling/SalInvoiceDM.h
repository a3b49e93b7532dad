#pragma once
// TSalInvoiceDM: the data module of the sales invoice (object type 8103,
// "销售账单"), a member of the shipping documents' engine
// (documents/sales/SalShipDM.h). An invoice bills a customer; its lines are
// typed like any sales line or taken over from the customer's deliveries,
// orders, credit notes, consignment deliveries, stock issues ("销售出仓")
// and finished-goods receipts. A take-over appends the taken lines to those
// entered before. An order line reported from production bills what
// production reported; order lines take the order line's ToPurchase, the
// other kinds their posted cost and accounts as the base.
//
// Its approving save (the server's hook, server/routines/StockIssue) writes
// the sources back, moves the stock with ImmStocks unless it is a
// pre-invoice, and fixes the balance: DocBalance := DocTotal − received −
// consignment expense, the received amount booked, the credit-note,
// advance and open delivery amounts 0, FixDate the value date. The client
// writes none of these (an approved document's content is the server's).

#include "documents/sales/SalShipDM.h"

class TSalInvoiceDM : public TSalShipDM {
public:
    static constexpr int ObjType = 8103;

    // Object type 8103, the header, line, navigation and expense providers
    // QX_SALDocInvoice, QX_SALDocInvoiceIt, QX_SALDocInvoice,
    // QX_SALDocInvoiceExpns; the finder TSalInvoiceFindForm.
    explicit TSalInvoiceDM(QObject* owner = nullptr);

    // The invoice's kind: its providers, the five source kinds (deliveries,
    // orders, credit notes, consignment deliveries, stock issues) and its
    // pickers.
    static const SalShipKind& Kind();

    // The consignment expense at a rate (percent; empty clears rate and
    // amounts): DocCounteract / DocCounteractFC the totals × rate / 100 at
    // the local / document decimals (a zero FC amount clears both), then
    // the balances. Only while the document may be edited.
    void CounteractRateChanged(const platform::Variant& rate);
    // The consignment expense as an amount in the document currency (empty
    // or 0 clears amounts and rate): DocCounteract at the rate,
    // CounteractRate := amount / DocTotalFC × 100 (empty while DocTotalFC
    // is 0), then the balances.
    void CounteractAmountChanged(const platform::Variant& amount);

    // The receipt account is the engine's cash account (TakeCashAccount,
    // CashAccountEntered). The consignment expense account, the same way on
    // its own fields
    // (CounteractAcctID, CAcctCode, CAcctName): its picker lists every
    // account, the typed look-up takes the first leaf account whose code is
    // the text or whose name contains it.
    void TakeCounteractAccount(const platform::ClientDataSet& account);
    bool CounteractAccountEntered(const QString& text, QString& errorText);

private:
    static const HeaderAccount CounteractAccountFields;

protected:
    // The shipping document's defaults, then the invoice's: ExportTax,
    // Cashbill, NoYSAcct, YEToAdvance, PreInvoice false; the progress flags
    // "0"; OpenDlvBalance, the received booking, credit-note and advance
    // amounts 0; FixDate the value date.
    void EntryAfterInsert() override;

private:
    // DocBalanceFC := DocTotalFC − DocGatheringFC − DocCounteractFC and
    // DocBalance likewise in local currency; both cleared when the FC
    // balance is 0.
    void CounteractBalances();
};
