#pragma once
// TSalRetailDM: the data module of the retail sale (object type 8109,
// "零售单"), a counter sale to a temporary customer paid at once into a
// cash or bank account, on the sales entry engine (documents/sales/
// SalEntryDM.h). Its differences:
//
// - no source documents; never cancelled, restored or closed (the three
//   commands do nothing, and the server refuses the states);
// - a typed customer code matches temporary customers only
//   ("ISNULL(TempCust,0) = 1") and takes the first match without a picker;
//   the customer button picks any customer. A customer applied either way
//   takes no default addresses: ShipTo and PayTo are cleared and the
//   journal memo reads "零售";
// - the payment account ("现付帐户") is DocAcctID with its code and full
//   name (AcctCode, AcctName), any leaf cash or bank account;
// - every save runs the server's document hooks; the approving save writes
//   the batch and serial out-records, and on the server issues the stock,
//   copies ShipTo into PayTo and DueDate into FixDate (server/routines/
//   StockIssue), and the inventory record is the trade base's. No credit
//   check (the sales base checks 8102, 8103 and 8106 only).

#include "documents/sales/SalEntryDM.h"

class TSalRetailDM : public TSalEntryDM {
public:
    static constexpr int ObjType = 8109;

    // Object type 8109, the providers QX_SALDocRetail, QX_SALDocRetailIt,
    // QX_SALDocRetail (navigation), QX_SALDocRetailExpns; the finder
    // TSalRetailFindForm.
    explicit TSalRetailDM(QObject* owner = nullptr);

    // Do nothing: a retail sale stays as approved.
    void CancelDocument() override;
    void RestoreDocument() override;
    void CloseDocument() override;

    // The sales base's customer, then ShipTo and PayTo cleared and the
    // journal memo "零售".
    void ApplyPartner() override;
    // No default addresses are loaded.
    bool TakesPartnerAddresses() const override { return false; }

    // The payment account fields (DocAcctID, AcctCode, AcctName) and the
    // typed look-up's condition (cash and bank accounts).
    static const HeaderAccount RetailAccount;
    void TakePaymentAccount(const platform::ClientDataSet& account) { TakeHeaderAccount(RetailAccount, account); }
    bool PaymentAccountEntered(const QString& text, QString& errorText)
    {
        return HeaderAccountEntered(RetailAccount, text, errorText);
    }

    // cdsEntry's before-apply: the hooks on every save, the out-records on
    // the approving one (IssuingSaveFlags).
    void cdsEntryBeforeApplyUpdates() { IssuingSaveFlags(); }
    bool BeforeApplyRunsAhead() const override { return true; }

protected:
    // The sales defaults, then ExportTax false, UpdOpening "0", FixDate the
    // value date DueDate and the journal memo "零售".
    void EntryAfterInsert() override;
};
