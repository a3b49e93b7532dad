// The money documents' shared module steps: contacts, currency row, typed
// amount and rate.

#include "documents/finance/FinMoneyDM.h"
#include "documents/finance/SettleRows.h"

#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"

using namespace DocArithmetic;
using EntryData::SetIf;
using namespace SettleRows;

TFinMoneyDM::TFinMoneyDM(QObject* owner, int objType) : TAccEntryDM(owner, objType) {}

void TFinMoneyDM::DocTotalEntered(const Variant& amount)
{
    // Checked first, so on a document whose lines are locked neither the two totals nor the header
    // sums move.
    if (!CanEditLines())
        return;
    SetTypedAmount("DocTotalFC", "DocTotal", amount);
    RecalcHeaderTotals();
}

void TFinMoneyDM::SetHeaderAccount(int id, const QString& code, const QString& name, const QString& curr)
{
    ClientDataSet& e = cdsEntry;
    SetIf(e, "DocAcctID", Variant(id));
    SetIf(e, "AcctCode", Variant(code));
    SetIf(e, "AcctName", Variant(name));
    SetIf(e, "AcctCurr", Variant(curr));
}

void TFinMoneyDM::ClearHeaderAccount()
{
    for (const char* name : {"DocAcctID", "AcctCode", "AcctName", "AcctCurr"})
        SetNull(cdsEntry, name);
}

bool TFinMoneyDM::TakeListAccount(const char* id, const char* code, const char* name, const char* curr)
{
    // An id of 0 or below means the list names no account; the header then keeps the account it
    // had.
    const int acct = ListInt("CDS_GLAcct", id);
    if (acct < 1)
        return false;
    SetHeaderAccount(acct, ListText("CDS_GLAcct", code), ListText("CDS_GLAcct", name), ListText("CDS_GLAcct", curr));
    return true;
}

void TFinMoneyDM::FollowAccountCurrency()
{
    ClientDataSet& e = cdsEntry;
    const QString curr = Text(e, "AcctCurr");
    // Only an account bound to one currency moves the document: with AcctCurr "USD" and DocCur
    // "EUR", DocCur becomes "USD". An empty currency or "ALLCUR" leaves DocCur as it is, and an
    // equal one causes no write.
    if (IntOf(e, "DocAcctID") > 0 && !curr.isEmpty() && curr != QLatin1String("ALLCUR") && curr != Text(e, "DocCur"))
        SetIf(e, "DocCur", Variant(curr));
}

void TFinMoneyDM::PartnerCurrencyWhenFree(const QString& partnerCur)
{
    ClientDataSet& e = cdsEntry;
    const QString acctCurr = Text(e, "AcctCurr");
    // An account bound to one currency outranks the partner, so the partner's currency is taken
    // only for an empty or "ALLCUR" AcctCurr.
    if ((acctCurr.isEmpty() || acctCurr == QLatin1String("ALLCUR")) && !partnerCur.isEmpty())
        SetIf(e, "DocCur", Variant(partnerCur));
}

bool TFinMoneyDM::ChooseFirstContact()
{
    if (!HasRow(cdsLinkMan))
        return false;
    cdsLinkMan.First();
    Copy(cdsEntry, "LinkManID", cdsLinkMan, "LinkManID");
    // Called explicitly after the id is stored, so the module's own contact rules run;
    // TakeFirstContact stores the id without this call.
    LinkManChanged(IntOf(cdsLinkMan, "LinkManID"));
    return true;
}

void TFinMoneyDM::TakeContact(int linkManID)
{
    ClientDataSet& e = cdsEntry;
    if (cdsLinkMan.Locate(QStringLiteral("LinkManID"), Variant(linkManID))) {
        Copy(e, "LinkMan", cdsLinkMan, "ShowName");
        const QString ext = Text(cdsLinkMan, "BsExt");
        // BsPhone "8200" with BsExt "12" gives "8200-12"; without an extension it stays "8200",
        // with no trailing dash.
        SetIf(e, "LinkPhone", Variant(ext.isEmpty() ? Text(cdsLinkMan, "BsPhone") : Text(cdsLinkMan, "BsPhone") + u'-' + ext));
    } else {
        SetNull(e, "LinkMan");
        SetNull(e, "LinkPhone");
    }
}

void TFinMoneyDM::TakeFirstContact()
{
    if (cdsLinkMan.IsEmpty()) {
        for (const char* name : {"LinkManID", "LinkMan", "LinkPhone"})
            SetNull(cdsEntry, name);
    } else {
        cdsLinkMan.First();
        Copy(cdsEntry, "LinkManID", cdsLinkMan, "LinkManID");
    }
}

void TFinMoneyDM::TakeCurrencyRow(const QString& code)
{
    // Without a row for code the header keeps its former rounding, decimals and format.
    if (!CurrencyRow(cdsPublic, code))
        return;
    ClientDataSet& e = cdsEntry;
    Copy(e, "RndMthd", cdsPublic, "RndMthd");
    Copy(e, "DeciDigit", cdsPublic, "DeciDigit");
    Copy(e, "FormatStr", cdsPublic, "FormatStr");
}

void TFinMoneyDM::TakeCurrencyData()
{
    ClientDataSet& e = cdsEntry;
    const QString cur = Text(e, "DocCur");
    if (cur.isEmpty())
        return;
    Set(e, "DocRate", FixRate(cur));
    // Must come before TakeCurrencyRow, which looks for the code in cdsPublic; that dataset is
    // shared with other lookups, such as the typed account's.
    OpenCurrency(cur);
    TakeCurrencyRow(cur);
}

void TFinMoneyDM::HeaderCurrencyToLine()
{
    ClientDataSet& l = cdsItem;
    const ClientDataSet& e = cdsEntry;
    Copy(l, "ItCur", e, "DocCur");
    Set(l, "ExchRate", RateOf(e, "DocRate"));
    Copy(l, "DeciDigit", e, "DeciDigit");
    Copy(l, "FormatStr", e, "FormatStr");
}

void TFinMoneyDM::SetTypedAmount(const char* fcField, const char* localField, const Variant& amount)
{
    ClientDataSet& e = cdsEntry;
    const Decimal a = Typed(amount);
    Set(e, fcField, a);
    // The local amount comes from the unrounded product: 33.33 at rate 7.1234 is 237.422922,
    // stored as 237.42 with two local digits. The rate must already be in the header, as later
    // rate changes do not pass through here.
    Set(e, localField, (a * RateOf(e, "DocRate")).Round(LocalDigits()));
}

bool TFinMoneyDM::TypedRate(const Variant& value, Decimal& rate)
{
    // rate is overwritten even when the value is refused, so a caller may use it only after a true
    // result. Blank gives 1 and passes; 0 and -2 both fail the test below.
    rate = Blank(value) ? One() : Typed(value);
    if (rate > Decimal())
        return true;
    m_messageText = QStringLiteral("汇率不可以为零。");
    return false;
}
