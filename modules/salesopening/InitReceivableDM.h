#pragma once
// TInitReceivableDM: the data module of the opening receivable (object type
// 8113, "以往未清应收"), a one-table document (documents/entry/BaseEntryDM.h)
// on T0811300 through QX_InitDocReceivable: one customer receivable open at
// the start, its total, its owed balance ("结欠") and its receivable
// account. The approving save fixes the received part DocGathering(FC) :=
// total - balance. Amounts are exact decimals: a local amount is DocRate x
// the document-currency amount rounded to the local decimals, a currency
// amount the local one / DocRate rounded to DeciDigit.

#include "documents/entry/BaseEntryDM.h"
#include "platform/core/Decimal.h"

#include <QDate>
#include <QPointer>

class TSelCustomerForm;
class TShowPayTermForm;
class TInitReceivableImportForm;

class TInitReceivableDM : public TBaseEntryDM {
public:
    static constexpr int ObjType = 8113;

    explicit TInitReceivableDM(QObject* owner = nullptr);
    ~TInitReceivableDM() override;

    // Contacts of the header's customer, after a new document and an open.
    void DocumentLoaded() override;
    // Organisation code into OGCode (editable only).
    virtual void SalesOrgChanged(const QString& ogCode);

    void LoadCustomerContacts();
    // The customer row that cdsPublic holds into the header.
    void ApplyCustomer();
    void ChooseCustomer(int customerID);
    // A typed customer code: empty clears the customer; one match applies
    // it; none refuses with "输入客户代码错误。"; several open the picker.
    void CustomerCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    void PickCustomer(const QString& fixedCondition, const QString& text);
    // The currency's fixed rate and its row from cdsPublic (OpenCurrency
    // first); both currency amounts from the local ones.
    void CurrencyChanged(const QString& currCode);
    // A typed rate (empty: 1): both currency amounts from the local ones,
    // so total - balance is one received part in both currencies.
    void RateChanged(const platform::Variant& rate);
    void ContactChanged(int linkManID);
    void SetJournalMemo();
    // The actual total in the document currency; refused with
    // "实际总金额不可以小于未收款余额！" below a balance that differs from
    // the old total; a balance equal to the old total follows.
    void TotalChanged(platform::Variant& value, QString& errorText, bool& error);
    // The owed balance; the total becomes equal to it.
    void BalanceChanged(const platform::Variant& value);
    void SalesOfficeChanged(const QString& soCode);
    // The payment term's text of a kind, discount days, due days and
    // discount percent.
    static QString BuildPayTermText(int kind, int discDays, int dueDays, const platform::Decimal& discPrcnt);
    void ApplyPayTerm(int payTerm);
    void ShowPayTermDialog();
    // The receivable account typed: a leaf account with the customer check
    // item; none refuses with "输入会计科目不存在"; empty clears it.
    void AccountEntered(platform::Variant& value, QString& errorText, bool& error);
    // The import dialog, then one document per row in one transaction.
    void ImportReceivables();
    // One new draft per row of the import's rows, all in one server
    // transaction (a failure stores none): a new document's defaults, the
    // shown header's NumCa, DocType, OGCode, SOCode and SpID, ids and
    // numbers taken in order, DocTotal from the row or DocTotalFC x the
    // currency's fixed rate, the whole amount open. Answers the first id.
    int WriteImported(platform::ClientDataSet& rows);

    // The account condition of the receivable account (customer check item).
    static QString AccountCondition() { return QStringLiteral("ACItemFormat Like '%C:Y%'"); }

    platform::ClientDataSet cdsLinkMan{QStringLiteral("cdsLinkMan")};
    platform::ClientDataSet cdsSp{QStringLiteral("cdsSp")};
    platform::ClientDataSet cdsSO{QStringLiteral("cdsSO")};

    void EntryAfterInsert() override;
    // The import dialog of the last import (made on first use).
    TInitReceivableImportForm* ImportForm() const { return m_importForm; }

protected:
    void HeaderBeforeApply();
    // Local amount of a currency amount and back.
    platform::Decimal Local(const platform::Decimal& currency) const;
    platform::Decimal Currency(const platform::Decimal& local) const;

    QPointer<TShowPayTermForm> m_payTermForm;
    QPointer<TSelCustomerForm> m_customerPicker;
    TInitReceivableImportForm* m_importForm = nullptr;
};
