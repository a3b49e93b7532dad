/*
 * Builds the filter text that keeps the two accounts of a deposit document in compatible
 * currencies, and writes a chosen account into the header. A picker or look-up condition starts
 * from the header: the opposite side's currency and id are read, then joined to the fixed tests of
 * the side being chosen. A typed code runs through the same condition, then through the caller's
 * find and take callbacks, where take is expected to end in the account being stored. The rate
 * helpers decide whether a currency or a typed rate can be used. No state is held here; everything
 * lives in the data sets passed in.
 */
#include "modules/deposits/DepositAccounts.h"

#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;

namespace DepositAccounts {

// A blank currency, as on a side with no account yet, counts as unbound and so puts no limit on
// the other side.
bool Bound(const QString& currency)
{
    return !currency.trimmed().isEmpty() && currency != AllCurrencies;
}

QString CurrencyCondition(const QString& otherCurrency)
{
    if (!Bound(otherCurrency))
        return QString();
    // The outer parentheses matter: Join appends further tests with AND, which binds tighter than
    // OR and would otherwise apply to the second alternative alone.
    return QStringLiteral("(CurrCode = 'ALLCUR' OR CurrCode = ") + EntryData::Quoted(otherCurrency) + u')';
}

namespace {

// With start "IsBank = 1", currency USD, id 7 and exclude set, the result is "IsBank = 1 AND
// (CurrCode = 'ALLCUR' OR CurrCode = 'USD') AND AcctID <> 7". An empty start gives the same text
// without the leading test and its AND.
QString Join(const QString& start, const QString& currency, int otherID, bool exclude)
{
    QString out = start;
    const QString cur = CurrencyCondition(currency);
    if (!cur.isEmpty()) {
        out += (out.isEmpty() ? QString() : QStringLiteral(" AND ")) + cur;
        // The id test sits inside the currency branch, so an unbound currency returns start
        // unchanged even when exclude is set.
        if (exclude)
            out += QStringLiteral(" AND AcctID <> %1").arg(otherID);
    }
    return out;
}

} // namespace

QString BankPickerCondition(const QString& otherCurrency, int otherID, bool excludeOther)
{
    return Join(QStringLiteral("IsNode = 1 AND IsBank = 1"), otherCurrency, otherID, excludeOther);
}

QString BankLookupCondition(const QString& otherCurrency, int otherID, bool excludeOther)
{
    return Join(QStringLiteral("IsBank = 1"), otherCurrency, otherID, excludeOther);
}

QString OtherPickerCondition(const QString& bankCurrency, int bankID, bool excludeBank)
{
    return Join(QStringLiteral("IsNode = 1"), bankCurrency, bankID, excludeBank);
}

QString OtherLookupCondition(const QString& bankCurrency, int bankID, bool excludeBank)
{
    // With an unbound bank currency this is an empty string, meaning no restriction at all.
    return Join(QString(), bankCurrency, bankID, excludeBank);
}

namespace {

// The other side's currency and id (0 unless excludeOther) as the
// conditions above take them.
QString OtherCurrency(const ClientDataSet& header, bool bank)
{
    return EntryData::TextOf(header, bank ? "AcctCurr" : "BankAcctCurr");
}

int OtherID(const ClientDataSet& header, bool bank, bool excludeOther)
{
    return excludeOther ? EntryData::IntOf(header, bank ? "DocAcctID" : "BankAcctID") : 0;
}

} // namespace

// The flag bank names the side being chosen, so the values come from the opposite one. For
// example, bank false with BankAcctCurr EUR and no exclusion gives "IsNode = 1 AND (CurrCode =
// 'ALLCUR' OR CurrCode = 'EUR')".
QString PickerCondition(const ClientDataSet& header, bool bank, bool excludeOther)
{
    const QString currency = OtherCurrency(header, bank);
    const int id = OtherID(header, bank, excludeOther);
    return bank ? BankPickerCondition(currency, id, excludeOther) : OtherPickerCondition(currency, id, excludeOther);
}

QString LookupCondition(const ClientDataSet& header, bool bank, bool excludeOther)
{
    const QString currency = OtherCurrency(header, bank);
    const int id = OtherID(header, bank, excludeOther);
    return bank ? BankLookupCondition(currency, id, excludeOther) : OtherLookupCondition(currency, id, excludeOther);
}

QString TakeAccount(ClientDataSet& header, bool bank, const ClientDataSet* account)
{
    EntryData::EnsureEdit(header);
    // These rows and the source list below are matched by position, so a field added or moved in
    // one must be added or moved in all three, and the loop bound kept in step.
    const char* const fields[2][4] = {{"DocAcctID", "AcctCode", "AcctName", "AcctCurr"},
                                      {"BankAcctID", "BankAcctCode", "BankAcctName", "BankAcctCurr"}};
    const char* const source[4] = {"AcctID", "AcctCode", "AcctName", "CurrCode"};
    for (int i = 0; i < 4; ++i) {
        platform::Field& f = header.FieldByName(QLatin1String(fields[bank ? 1 : 0][i]));
        if (account)
            f.SetValue(account->FieldByName(QLatin1String(source[i])).Value());
        else
            f.Clear();
    }
    // The empty string for a null row reads as unbound, so a caller that follows the account's
    // currency leaves the document currency alone.
    return account ? account->FieldByName(QStringLiteral("CurrCode")).AsString() : QString();
}

void CodeEntered(ClientDataSet& header, bool bank, bool excludeOther, platform::Variant& value, QString& errorText,
                 bool& error, const std::function<const ClientDataSet*(const QString&, const QString&)>& find,
                 const std::function<void(const ClientDataSet*)>& take)
{
    // The condition is read before an empty code clears the side's fields.
    const QString condition = LookupCondition(header, bank, excludeOther);
    // A code of blanks is treated like an empty one and clears the side instead of being looked
    // up.
    const QString code = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (code.isEmpty()) {
        take(nullptr);
        return;
    }
    const ClientDataSet* row = find(code, condition);
    // The finder may answer a data set that holds no row, so the pointer alone does not prove a
    // match. On refusal take is not called and the side keeps its former account.
    if (!row || !EntryData::HasRow(*row)) {
        errorText = QStringLiteral("输入会计科目不存在");
        error = true;
        return;
    }
    // The row is taken before a currency look-up reuses the data set.
    take(row);
    // Read back from the header, so value carries the code as stored there and not as typed, for
    // instance without surrounding blanks.
    value = header.FieldByName(bank ? QStringLiteral("BankAcctCode") : QStringLiteral("AcctCode")).Value();
}

platform::Decimal CurrencyRate(const QString& currCode)
{
    using platform::Decimal;
    const QString local = QXDllExport::SysValues.SysCur;
    const double fixed = currCode == local ? QXDllExport::SysValues.CurRates : QXDllExport::GetCurrencyFixRate(currCode);
    // The fallback to 1 covers the local currency alone. A foreign currency without a rate keeps
    // its 0, which callers treat as a refusal.
    return currCode == local && !(fixed > 0) ? Decimal::FromInteger(1) : Decimal::FromDouble(fixed);
}

bool TypedRate(const platform::Variant& value, platform::Decimal& rate, QString& errorText, bool& error)
{
    using platform::Decimal;
    // The output rate is written before the test, so it holds the rejected number when false is
    // answered. A blank gives 1 and passes; 0 or -2 is refused.
    rate = DocArithmetic::Blank(value) ? Decimal::FromInteger(1) : DocArithmetic::Typed(value);
    if (rate > Decimal())
        return true;
    errorText = QStringLiteral("汇率必须大于零！");
    error = true;
    return false;
}

void CopyCurrencyFormat(ClientDataSet& header, const ClientDataSet& currency)
{
    for (const char* field : {"RndMthd", "DeciDigit", "FormatStr"})
        EntryData::CopyIf(header, currency, field);
}

} // namespace DepositAccounts
