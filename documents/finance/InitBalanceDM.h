#pragma once
// TInitBalanceDM: the data module of the opening partner balances, one
// engine for the opening receivable (8113, customers) and the opening
// payable (3313, suppliers): a one-table document (documents/entry/
// BaseEntryDM.h) holding one partner's open invoice at the start of the
// books — its total, its owed balance ("结欠", negative for an advance or
// prepayment) and its account. The side (InitBalanceSide) names the
// differences: the provider, the partner's fields and look-ups, the paid
// part's field, the account's check item, the texts; the member data
// module adds its organisation fields (the sales office and salesperson,
// the purchase department, buyer and plant).
//
// - The approving save fixes the paid part (DocGathering or DocPayment, in
//   both currencies) := total - balance.
// - Amounts are exact decimals: a local amount is DocRate x the document-
//   currency amount rounded to the local decimals, a currency amount the
//   local one / DocRate rounded to DeciDigit. A currency or rate change
//   keeps the local amounts and recomputes both currency amounts, so
//   DocBalance = DocBalanceFC x DocRate holds and total - balance is one
//   paid part in both currencies.
// - The workbook import (TInitBalanceImportForm) writes one new draft per
//   row, all in one server transaction (a failure stores none): a new
//   document's defaults, the shown header's numbering class and document
//   type and the member's organisation fields, ids and numbers taken in
//   the rows' order, DocTotal from the row or DocTotalFC x the currency's
//   fixed rate, the whole amount open.

#include "documents/entry/BaseEntryDM.h"
#include "platform/core/Decimal.h"

#include <QDate>
#include <QPointer>

#include <functional>
#include <vector>

class TSelPartnerForm;
class TShowPayTermForm;
class TInitBalanceImportForm;

struct InitBalanceSide {
    int objType;
    const char* provider;             // QX_InitDocReceivable, QX_InitDocPayable
    // The header's partner fields and the partner row's name field.
    const char* partnerID;            // CustomerID, SupplierID
    const char* partnerCode;          // CustCode, SuppCode
    const char* partnerName;          // DocCustName, DocSuppName
    const char* tempPartner;          // TempCust, TempSupp
    const char* listName;             // CustName, SuppName
    // Copied from the partner row beyond the common ones.
    std::vector<const char*> partnerCopies;
    const char* contactsProvider;     // QX_BMListCLinkMan, QX_BMListSLinkMan
    const char* paid;                 // DocGathering, DocPayment
    // The account's check item ("C:Y" customers, "S:Y" suppliers).
    const char* checkItem;
    const char16_t* memo;             // 以往未清应收, 以往未清应付
    const char16_t* codeError;        // 输入客户代码错误。
    const char16_t* totalError;       // 实际总金额不可以小于未收款余额！
    const char16_t* imported;         // 成功导入以往未清应收。
    // The partner is a supplier (else a customer).
    bool supplier = false;
    // Every save runs the server's document hooks (the opening payable).
    bool hooksOnEverySave = false;
};

class TInitBalanceDM : public TBaseEntryDM {
public:
    TInitBalanceDM(QObject* owner, const InitBalanceSide& side);
    ~TInitBalanceDM() override;

    const InitBalanceSide& Side() const { return m_side; }

    // The partner's contacts, after a new document and an open.
    void DocumentLoaded() override;
    void LoadPartnerContacts();
    // The partner row that cdsPublic holds into the header.
    void ApplyPartner();
    void ChoosePartner(int partnerID);
    // A typed partner code: empty clears the partner; one match applies
    // it; none refuses with the side's code error; several open the picker.
    void PartnerCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    void PickPartner(const QString& fixedCondition, const QString& text);
    // The currency's fixed rate and its row from cdsPublic (OpenCurrency
    // first); both currency amounts from the local ones.
    void CurrencyChanged(const QString& currCode);
    // A typed rate (empty: 1): both currency amounts from the local ones.
    void RateChanged(const platform::Variant& rate);
    void ContactChanged(int linkManID);
    void SetJournalMemo();
    // The actual total in the document currency; refused with the side's
    // total error below a balance that differs from the old total; a
    // balance equal to the old total follows.
    void TotalChanged(platform::Variant& value, QString& errorText, bool& error);
    // The owed balance; the total becomes equal to it.
    void BalanceChanged(const platform::Variant& value);
    static QString BuildPayTermText(int kind, int discDays, int dueDays, const platform::Decimal& discPrcnt);
    void ApplyPayTerm(int payTerm);
    void ShowPayTermDialog();
    // The account typed: a leaf account with the side's check item; none
    // refuses with "输入会计科目不存在"; empty clears it.
    void AccountEntered(platform::Variant& value, QString& errorText, bool& error);
    // The import dialog, then one document per row in one transaction.
    void ImportBalances();
    // One new draft per row of the import's rows in one server transaction;
    // answers the first id.
    int WriteImported(platform::ClientDataSet& rows);

    // The account's condition (the side's check item).
    QString AccountCondition() const;
    static QString AccountCondition(const char* checkItem);

    platform::ClientDataSet cdsLinkMan{QStringLiteral("cdsLinkMan")};

    void EntryAfterInsert() override;
    // The import dialog of the last import (made on first use).
    TInitBalanceImportForm* ImportForm() const { return m_importForm; }

protected:
    // The member's organisation defaults of a new document.
    virtual void OrganisationDefaults() {}
    // What the member copies from the partner row beyond the side's.
    virtual void ApplyPartnerMore(const platform::ClientDataSet& /*partner*/) {}
    // The member's fields of an imported document: `row` the import's row,
    // `shown` the value of the shown header (empty when none).
    virtual void ImportedFields(platform::ClientDataSet& out, const platform::ClientDataSet& row,
                                const std::function<platform::Variant(const char*)>& shown)
    {
        (void)out, (void)row, (void)shown;
    }
    virtual TSelPartnerForm* NewPartnerPicker(QWidget* parent) = 0;
    virtual TInitBalanceImportForm* NewImportForm(QWidget* parent) = 0;

    void HeaderBeforeApply();
    platform::Decimal Local(const platform::Decimal& currency) const;
    platform::Decimal Currency(const platform::Decimal& local) const;
    static QString Name(const char* name) { return QLatin1String(name); }

    QPointer<TShowPayTermForm> m_payTermForm;
    QPointer<TSelPartnerForm> m_partnerPicker;
    TInitBalanceImportForm* m_importForm = nullptr;

private:
    InitBalanceSide m_side;
};
