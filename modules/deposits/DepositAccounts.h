#pragma once
// The account rules the three deposit documents share: a bank account (a
// leaf with IsBank = 1) and another account (the holding account of a
// held-receipt deposit, the counter account of a bank deposit or
// withdrawal). When one of them is bound to a currency the other may only
// be an account of that currency or of every currency ("ALLCUR"); the
// document currency follows a bound account. Codes and currencies enter
// every condition as quoted literals with their quotes doubled.

#include "platform/core/Decimal.h"

#include <QString>

#include <functional>

namespace platform {
class ClientDataSet;
class Variant;
} // namespace platform

namespace DepositAccounts {

inline const QString AllCurrencies = QStringLiteral("ALLCUR");

// The account takes a single currency (set and not "ALLCUR").
bool Bound(const QString& currency);

// "(CurrCode = 'ALLCUR' OR CurrCode = '<cur>')" or empty for an unbound one.
QString CurrencyCondition(const QString& otherCurrency);

// The picker's fixed condition and the typed look-up's condition of the
// bank account, with the other account's currency and id (0: none;
// excludeOther adds "AcctID <> id" under a bound currency).
QString BankPickerCondition(const QString& otherCurrency, int otherID, bool excludeOther);
QString BankLookupCondition(const QString& otherCurrency, int otherID, bool excludeOther);
// The same for the other account (any leaf; no "IsBank").
QString OtherPickerCondition(const QString& bankCurrency, int bankID, bool excludeBank);
QString OtherLookupCondition(const QString& bankCurrency, int bankID, bool excludeBank);

// Sets the header's four fields of an account (prefix "Bank" or "") from
// an account row (AcctID, AcctCode, AcctName, CurrCode); empties them for
// a null row. Answers the account's currency.
QString TakeAccount(platform::ClientDataSet& header, bool bank, const platform::ClientDataSet* account);

// The same conditions of one side of a header (bank: the bank account,
// else the other), read from the other side's fields: its currency
// ("AcctCurr" for the bank account, "BankAcctCurr" for the other) and, when
// excludeOther, its id ("DocAcctID", "BankAcctID").
QString PickerCondition(const platform::ClientDataSet& header, bool bank, bool excludeOther);
QString LookupCondition(const platform::ClientDataSet& header, bool bank, bool excludeOther);

// A typed account code (value, the header's bank account when bank, else
// the other account): an empty code takes no account; otherwise find(code,
// condition) answers the account row it found under the side's
// LookupCondition, take(row) takes it and value becomes the header's code.
// No row: the refusal "输入会计科目不存在".
void CodeEntered(platform::ClientDataSet& header, bool bank, bool excludeOther, platform::Variant& value,
                 QString& errorText, bool& error,
                 const std::function<const platform::ClientDataSet*(const QString&, const QString&)>& find,
                 const std::function<void(const platform::ClientDataSet*)>& take);

// The fixed rate of a currency for the document: the local currency's
// rate (1 where it has none), else the currency's fixed rate; a rate not
// above 0 means the currency cannot be taken.
platform::Decimal CurrencyRate(const QString& currCode);

// A typed document rate: empty is 1; one not above 0 is refused with
// "汇率必须大于零！" (false answered, errorText and error set).
bool TypedRate(const platform::Variant& value, platform::Decimal& rate, QString& errorText, bool& error);

// The currency row's rounding, digits and format into the header.
void CopyCurrencyFormat(platform::ClientDataSet& header, const platform::ClientDataSet& currency);

} // namespace DepositAccounts
