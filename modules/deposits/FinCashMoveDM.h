#pragma once
// The bank deposit (2207, "银行存款单") and the bank withdrawal (2208,
// "银行取款单"): one-table documents (documents/entry/BaseEntryDM.h) that move
// one amount in one currency between a bank account and a counter account,
// posted when approved (the one-table base posts 2207 and 2208 in the
// approving save). They are twins: TFinCashMoveDM is their one engine and
// a CashMoveSide names what each does differently (object type, provider,
// finder, texts). Amounts are exact decimals: the local amount is the
// document-currency amount x DocRate rounded to the local decimals; a
// currency change keeps the local amount and divides it by the new rate
// rounded to the currency's decimals.

#include "documents/entry/BaseEntryDM.h"
#include "platform/core/Decimal.h"

struct CashMoveSide {
    int objType;
    const char* provider;
    QString memo;            // the default posting summary
    QString counterMissing;  // "需要选择支出帐户！" / "需要选择收款帐户！"
    std::function<TDocFindForm*(QWidget*)> finder;

    static const CashMoveSide& Deposit();
    static const CashMoveSide& Withdrawal();
};

class TFinCashMoveDM : public TBaseEntryDM {
public:
    TFinCashMoveDM(QObject* owner, const CashMoveSide& side);

    const CashMoveSide& Side() const { return m_side; }

    void EntryAfterInsert() override;
    void DocumentLoaded() override;
    // The currency the document last took (refused changes leave it).
    const QString& DocumentCurrency() const { return m_docCur; }

    // A new document currency (an editable draft only): its fixed rate, or
    // refused (false, nothing changed) when the rate is not above 0; the
    // currency row's RndMthd, DeciDigit and FormatStr; DocTotalFC :=
    // DocTotal / rate at the currency's decimals.
    bool SetDocCurrency(const QString& currCode);
    // A typed rate (empty: 1; 0 or less refused with errorText): DocTotal :=
    // DocTotalFC x rate at the local decimals.
    void SetDocRate(const platform::Variant& value, QString& errorText, bool& error);
    // A typed amount (empty: 0): DocTotal := DocRate x amount at the local
    // decimals.
    void SetDocTotalFC(const platform::Variant& value);

    // The bank account and the counter account, from a picked row or a
    // typed code (refused with "输入会计科目不存在"); an empty code empties
    // them. A bound account's currency becomes DocCur.
    void TakeBankAccount(const platform::ClientDataSet* row);
    void TakeCounterAccount(const platform::ClientDataSet* row);
    void BankCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    void CounterCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    QString BankPickerCondition() const;
    QString CounterPickerCondition() const;
    // Both accounts take every currency: the currency may be chosen.
    bool CurrencyFree() const;

protected:
    void FollowCurrency(const QString& accountCurrency);
    // A typed code of the bank account (bank) or the counter account.
    void AccountCodeEntered(bool bank, platform::Variant& value, QString& errorText, bool& error);

    const CashMoveSide& m_side;
    QString m_docCur;
};

class TFinDepositsDM : public TFinCashMoveDM {
public:
    explicit TFinDepositsDM(QObject* owner = nullptr) : TFinCashMoveDM(owner, CashMoveSide::Deposit()) {}
};

class TFinDrawmoneyDM : public TFinCashMoveDM {
public:
    explicit TFinDrawmoneyDM(QObject* owner = nullptr) : TFinCashMoveDM(owner, CashMoveSide::Withdrawal()) {}
};
