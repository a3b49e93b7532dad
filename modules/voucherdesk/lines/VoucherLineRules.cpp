// The line rules shared by the GL voucher and the voucher template modules:
// amounts in two currencies, balancing, the account of a line with its
// currency and check items, the line description and the typed look-ups
// whose wildcard characters match literally.

#include "modules/voucherdesk/lines/VoucherLineRules.h"

#include "client/OfficeCodes.h"
#include "client/QXListDataDM.h"
#include "documents/entry/AccEntryDM.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridView.h"

#include <QDialog>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

// Account row field -> line field.
constexpr std::pair<const char*, const char*> kAccountFields[] = {
    {"AcctID", "ItAcctID"},       {"AcctCode", "ItAcctCode"},      {"FullName", "ItAcctName"},
    {"DC", "AcctDC"},             {"ACurrAcct", "AcctACurrAcct"},  {"QtyEnter", "AcctQtyEnter"},
    {"UMCode", "UMCode"},         {"UMName", "UMName"},            {"IsCash", "AcctIsCash"},
    {"IsBank", "AcctIsBank"},     {"Journal", "AcctJournal"},      {"IsCashFlow", "AcctIsCashFlow"},
    {"CurrCode", "AcctCurrCode"}, {"ACItemFormat", "ACItemFormat"},
};

// The account columns of a line that ClearLineAccount empties.
constexpr const char* kLineAccountFields[] = {
    "ItAcctID",  "ItAcctCode", "ItAcctName", "ItDesc",     "AcctDC",         "AcctACurrAcct", "AcctQtyEnter", "UMCode",
    "UMName",    "AcctIsCash", "AcctIsBank", "AcctJournal", "AcctIsCashFlow", "AcctCurrCode",  "ACItemFormat", "AdjustRate",
    "CarryForward",
};

// The check-item groups a line drops when its account's format lacks the
// marker.
struct CheckItemGroup {
    // The marker is searched as plain text inside the account's format and stops at the colon, so
    // the group counts as present whatever letter follows it: "S:Y" and "S:N" both keep the
    // supplier fields.
    const char* marker;
    QStringList fields;
};

const QList<CheckItemGroup>& CheckItemGroups()
{
    // Built once, on the first call, and shared by later calls through the returned reference.
    static const QList<CheckItemGroup> groups = [] {
        QList<CheckItemGroup> g{
            {"S:", {"SupplierID", "SuppCode", "SuppName"}},
            {"C:", {"CustomerID", "CustCode", "CustName"}},
            {"D:", {"DeptID", "DeptCode", "DeptName"}},
            {"E:", {"EmpID", "EmpCode", "EmpName"}},
            {"W:", {"FTCode", "WHCode", "WHName"}},
            {"P:", {"PartID", "PartCode", "PartDesc"}},
        };
        // CheckItemGroup keeps a bare pointer to its marker, so the markers have to be literals
        // that live as long as the static list. A marker built with arg() would dangle as soon as
        // its temporary went away.
        static const char* const markers[] = {"DR1:", "DR2:", "DR3:", "DR4:", "DR5:", "DR6:", "DR7:", "DR8:"};
        // For n = 3 this adds the marker "DR3:" with DefRef3, DefRef3Code and DefRef3Name.
        for (int n = 1; n <= 8; ++n)
            g.append({markers[n - 1],
                      {QStringLiteral("DefRef%1").arg(n), QStringLiteral("DefRef%1Code").arg(n),
                       QStringLiteral("DefRef%1Name").arg(n)}});
        return g;
    }();
    return groups;
}

// Each name has to be a field of the dataset, because FieldByName hands back a reference, and the
// callers put the line in edit state first.
void ClearFields(ClientDataSet& ds, const QStringList& fields)
{
    for (const QString& f : fields)
        ds.FieldByName(f).Clear();
}

// A list dataset of the shell, or null when the session has none of that
// name.
ClientDataSet* ShellList(const QString& name)
{
    // Three cases come back as null: no shell lists at all, a name the lists do not know (which
    // throws), and a list that exists but is not open. Callers therefore need a single null test
    // before they read.
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        ClientDataSet& ds = QXDllExport::ListData->DataSetByName(name);
        return ds.Active() ? &ds : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The code of a department by its id; empty when it is unknown.
QString DepartmentCode(int deptID)
{
    // Without a shell connection the answer is the same empty text as for an unknown department.
    // The id goes into the condition as an integer, so it needs no quoting.
    if (!QXDllExport::ShellConnection)
        return QString();
    ClientDataSet ds;
    ds.SetRemoteServer(QXDllExport::ShellConnection);
    ds.SetProviderName(QStringLiteral("QX_BMListDept"));
    ds.SetCommandText(QStringLiteral("WHERE DeptID = %1").arg(deptID));
    ds.Open();
    return ds.IsEmpty() ? QString() : ds.FieldByName(QStringLiteral("DeptCode")).AsString();
}

// Decides how a typed look-up runs: text without these characters can be left to the server with
// one row, text with them needs the literal test on the client as well.
bool HasWildcard(const QString& text)
{
    return text.contains(u'%') || text.contains(u'_');
}

// The text's "%" and "_" as the one-character wildcard: the pattern then
// matches at least every value that holds the text literally.
QString PatternOf(const QString& text)
{
    // Only "%" has to be replaced, since "_" already stands for one character. A typed "5%"
    // becomes "5_", and the look-up's own trailing "%" makes it "5_%", which finds "5%A" but also
    // "50A"; MatchesLiterally then sorts out the second.
    QString pattern = text;
    pattern.replace(u'%', u'_');
    return pattern;
}

// The literal test on the client, comparing as the server's text rule
// does (case-insensitive, trailing blanks of the value ignored).
bool MatchesLiterally(const QString& value, const QString& text, bool contains)
{
    // Only blanks at the end of the stored value are dropped, so "AB%  " is compared as "AB%". The
    // typed text is compared as it stands.
    QString v = value;
    while (!v.isEmpty() && v.back() == u' ')
        v.chop(1);
    return contains ? v.contains(text, Qt::CaseInsensitive) : v.startsWith(text, Qt::CaseInsensitive);
}

} // namespace

// The rules keep no amounts of their own. The methods work on whichever row of the module's
// cdsItem is current, so a caller positions the line first, and a method that moves the cursor has
// to bring it back.
VoucherLineRules::VoucherLineRules(TAccEntryDM& dm, const Options& options) : m_dm(dm), m_options(options) {}

// ------------------------------------------------------------------ fields

Decimal VoucherLineRules::Get(const char* field) const
{
    // Uses FindField, so a column the dataset lacks is passed on as a null pointer, while the
    // writing helpers below go through FieldByName and need the column to exist.
    return PartLineRules::Exact(m_dm.cdsItem.FindField(QLatin1String(field)));
}

void VoucherLineRules::Put(const char* field, const Decimal& value)
{
    PartLineRules::Store(m_dm.cdsItem.FieldByName(QLatin1String(field)), value);
}

void VoucherLineRules::PutOrNull(const char* field, const Decimal& value)
{
    PartLineRules::StoreOrNull(m_dm.cdsItem.FieldByName(QLatin1String(field)), value);
}

void VoucherLineRules::Clear(const char* field)
{
    m_dm.cdsItem.FieldByName(QLatin1String(field)).Clear();
}

// Leaves a row that is already being edited or inserted as it is, so it can be called before every
// write. It is needed again after BuildLineDescription, which posts the line.
void VoucherLineRules::EnsureLineEdit()
{
    if (m_dm.cdsItem.State() == platform::dsBrowse)
        m_dm.cdsItem.Edit();
}

int VoucherLineRules::AmountDigits()
{
    return QXDllExport::SysValues.CurDigit;
}

// The digits are stored on the line itself, so code that changes the line's currency has to write
// DeciDigit before it calls Recalc or anything else that rounds a line-currency amount.
int VoucherLineRules::LineDigits() const
{
    return m_dm.cdsItem.FieldByName(QStringLiteral("DeciDigit")).AsInteger();
}

int VoucherLineRules::QtyDigits()
{
    return QXDllExport::SysDecimal.Quantities;
}

// A negative option means that prices are rounded to the digits of the line's currency.
int VoucherLineRules::PriceDigits() const
{
    return m_options.priceDigits < 0 ? LineDigits() : m_options.priceDigits;
}

// An empty variant and blank text both give no number, which differs from a typed zero.
// EnterAmount clears the side for it, ChangeRate takes a rate of 1, and the factor and line amount
// handlers treat it as zero.
std::optional<Decimal> VoucherLineRules::TypedNumber(const Variant& value)
{
    if (value.IsEmpty())
        return std::nullopt;
    if (value.Type() == platform::VariantType::String) {
        const QString text = value.ToString().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        return Decimal::FromString(text);
    }
    return PartLineRules::Exact(value);
}

// ------------------------------------------------------------------ amounts

void VoucherLineRules::PriceFromTotal()
{
    // A zero quantity leaves the old price alone. The sign is dropped because the quantity carries
    // it: a total of -100 with a quantity of 4 gives the price 25, and step 2 of Recalc turns the
    // quantity to -4.
    const Decimal qty = Get("Qty");
    if (qty.IsZero())
        return;
    Decimal price = PartLineRules::SafeQuotient(Get("ItTotalFC"), qty, PriceDigits());
    if (price.Sign() < 0)
        price = -price;
    PutOrNull("Price", price);
}

// The quantity wins when both factors are present: with a total of 100, a quantity of 4 and a
// price of 30, the price becomes 25. With only the price 25 filled, the quantity becomes 4. A zero
// total changes neither.
void VoucherLineRules::FollowQtyOrPrice()
{
    const Decimal total = Get("ItTotalFC");
    if (total.IsZero())
        return;
    if (!Get("Qty").IsZero()) {
        PriceFromTotal();
        return;
    }
    const Decimal price = Get("Price");
    if (!price.IsZero())
        PutOrNull("Qty", PartLineRules::SafeQuotient(total, price, QtyDigits()));
}

// Brings the amounts of the current line into agreement in six steps whose order matters, since
// each reads what the earlier ones wrote. It leaves the line in edit state and does not post.
// Callers choose what is derived by setting ItTotalFC first: a filled total overwrites the base
// amount, a zero total is derived from it.
void VoucherLineRules::Recalc()
{
    ClientDataSet& line = m_dm.cdsItem;
    if (!line.Active() || line.IsEmpty())
        return;
    EnsureLineEdit();
    const Decimal rate = Get("ExchRate");
    const int digits = LineDigits();
    const int amountDigits = AmountDigits();
    const Decimal debit = Get("ItDebit");
    const Decimal credit = Get("ItCredit");
    Decimal total = Get("ItTotalFC");
    // 1. Base amount and line-currency amount.
    if (!rate.IsZero()) {
        // With a rate of 7.1, a total of 100 turns a debit of 700 into 710; with no total, a debit
        // of 710 gives the total 100. The debit is taken as the line's side when both are filled.
        // A zero rate skips the step, so no division by zero can arise here.
        if (!debit.IsZero() || !credit.IsZero()) {
            const char* side = !debit.IsZero() ? "ItDebit" : "ItCredit";
            if (!total.IsZero())
                Put(side, (total * rate).Round(amountDigits));
            else
                Put("ItTotalFC", Decimal::Divide(!debit.IsZero() ? debit : credit, rate, digits));
        } else if (!total.IsZero()) {
            // With no base amount yet, the account's direction picks the side, and anything other
            // than "D", an empty direction included, goes to the credit.
            const bool debitSide = line.FieldByName(QStringLiteral("AcctDC")).AsString() == QLatin1String("D");
            Put(debitSide ? "ItDebit" : "ItCredit", (total * rate).Round(amountDigits));
        }
    }
    // Read again because step 1 may just have derived it; the steps below depend on its current
    // sign and on whether it is zero.
    total = Get("ItTotalFC");
    // 2. The quantity takes the sign of the line-currency amount.
    const Decimal qty = Get("Qty");
    // A quantity of 5 with a total of -100 becomes -5. A zero total leaves the sign alone, and a
    // zero quantity is stored as null.
    if (qty.IsZero())
        Clear("Qty");
    else if ((qty.Sign() < 0 && total.Sign() > 0) || (qty.Sign() > 0 && total.Sign() < 0))
        Put("Qty", -qty);
    // 3. The price is never negative.
    const Decimal price = Get("Price");
    if (price.IsZero())
        Clear("Price");
    else if (price.Sign() < 0)
        Put("Price", -price);
    // 4. The line-currency amount onto its side.
    const bool hasDebit = !Get("ItDebit").IsZero();
    // The column is looked up with FindField and tested before each use, so a line dataset without
    // ItDC works too.
    Field* dc = line.FindField(QStringLiteral("ItDC"));
    if (total.IsZero()) {
        for (const char* f : {"ItTotalFC", "ItDebitFC", "ItCreditFC"})
            Clear(f);
    } else {
        // The side follows the base amount as it stands after step 1. The currency amount of the
        // other side may still hold an old figure here; step 6 removes it.
        Put(hasDebit ? "ItDebitFC" : "ItCreditFC", total);
        if (dc && m_options.baseAmountAsLineAmount)
            dc->SetAsString(hasDebit ? QStringLiteral("D") : QStringLiteral("C"));
    }
    // 5. Without a line-currency amount the base amount is shown as one.
    if (m_options.baseAmountAsLineAmount && Get("ItTotalFC").IsZero() && Get("ItDebitFC").IsZero() &&
        Get("ItCreditFC").IsZero()) {
        // A zero rate leads here, because step 1 then derives no total: a debit of 50 is shown as
        // ItDebitFC 50 and ItTotalFC 50. The debit again goes before the credit.
        const Decimal d = Get("ItDebit");
        const Decimal c = Get("ItCredit");
        if (!d.IsZero()) {
            if (dc)
                dc->SetAsString(QStringLiteral("D"));
            Put("ItDebitFC", d);
            Put("ItTotalFC", d);
        } else if (!c.IsZero()) {
            if (dc)
                dc->SetAsString(QStringLiteral("C"));
            Put("ItCreditFC", c);
            Put("ItTotalFC", c);
        }
    }
    // 6. An empty side is null in both currencies.
    if (Get("ItDebit").IsZero()) {
        // This runs last so that it also removes a currency amount left from before the line
        // changed sides, such as an ItDebitFC of 100 on a line that now has only a credit.
        Clear("ItDebit");
        Clear("ItDebitFC");
    }
    if (Get("ItCredit").IsZero()) {
        Clear("ItCredit");
        Clear("ItCreditFC");
    }
}

// Keeps a line to one side: while the other side holds an amount, the typed one is dropped and
// this side is cleared. A missing amount clears the side as well.
void VoucherLineRules::EnterAmount(bool debit, const std::optional<Decimal>& amount)
{
    const char* side = debit ? "ItDebit" : "ItCredit";
    const bool otherFilled = !Get(debit ? "ItCredit" : "ItDebit").IsZero();
    EnsureLineEdit();
    if (!amount || otherFilled)
        Clear(side);
    else
        Put(side, *amount);
    // The old total has to go before Recalc, which would otherwise recompute the typed amount from
    // it. With a rate of 7.1, an old total of 50 would turn a typed 710 into 355; with the total
    // at zero, 710 stays and the total becomes 100. The quantity or price follows afterwards,
    // because it needs the new total.
    Put("ItTotalFC", Decimal());
    Recalc();
    FollowQtyOrPrice();
}

// False means that the typed factor was written but nothing could be derived from it, so Recalc
// did not run. That is the case for a typed zero, and for a factor without both a total and the
// other factor.
bool VoucherLineRules::EnterFactor(bool qty, const Variant& value)
{
    // The quantity and the price are the two factors of the line-currency
    // amount: with an amount the other factor follows, else with the other
    // factor the amount does.
    EnsureLineEdit();
    const Decimal typed = TypedNumber(value).value_or(Decimal());
    PutOrNull(qty ? "Qty" : "Price", typed);
    const Decimal total = Get("ItTotalFC");
    const Decimal other = Get(qty ? "Price" : "Qty");
    if (!total.IsZero() && !typed.IsZero()) {
        // A quantity of 4 on a total of 100 gives the price 25. On a total of -100 the quotient is
        // -25, and Recalc then makes the quantity -4 and the price 25.
        Put(qty ? "Price" : "Qty", PartLineRules::SafeQuotient(total, typed, qty ? PriceDigits() : QtyDigits()));
    } else if (!other.IsZero() && !typed.IsZero()) {
        // A quantity of 3 at 3.333 gives 9.999, which becomes 10.00 on a two-digit currency when
        // the option asks for rounding and stays 9.999 otherwise.
        const Decimal product = typed * other;
        Put("ItTotalFC", m_options.roundFactorProduct ? product.Round(LineDigits()) : product);
    } else {
        return false;
    }
    Recalc();
    return true;
}

// False means that the line-currency amounts were emptied and Recalc did not run. Recalc would
// fill a cleared total again from the base amount, so a foreign-currency line returns before it.
bool VoucherLineRules::EnterLineAmount(const Variant& value)
{
    EnsureLineEdit();
    const Decimal amount = TypedNumber(value).value_or(Decimal());
    if (amount.IsZero()) {
        for (const char* f : {"ItTotalFC", "ItCreditFC", "ItDebitFC"})
            Clear(f);
        // A foreign-currency line keeps its base amount.
        if (m_dm.cdsItem.FieldByName(QStringLiteral("ItCur")).AsString() != QXDllExport::SysValues.SysCur)
            return false;
    } else {
        // The quantity or price is adjusted before Recalc so that its steps 2 and 3 can still
        // correct their signs. Since the total is filled, Recalc also rewrites the base amount as
        // total times rate.
        Put("ItTotalFC", amount);
        if (!Get("Qty").IsZero())
            PriceFromTotal();
        else if (!Get("Price").IsZero())
            PutOrNull("Qty", PartLineRules::SafeQuotient(amount, Get("Price"), QtyDigits()));
    }
    Recalc();
    return true;
}

// A blank entry means a rate of 1, while a typed zero is stored as zero and makes Recalc skip its
// conversion. With a total of 100, changing the rate from 7 to 7.2 moves the base amount from 700
// to 720.
void VoucherLineRules::ChangeRate(const Variant& value)
{
    EnsureLineEdit();
    const std::optional<Decimal> rate = TypedNumber(value);
    Put("ExchRate", rate ? *rate : Decimal::FromInteger(1));
    Recalc();
}

// Converts price and total so that the base value is kept: 100 at a rate of 7 becomes 50 at a rate
// of 14. The caller must already have opened the new currency's row in cdsPublic, because the
// digits and the format are read from there. False leaves the line untouched.
bool VoucherLineRules::ChangeCurrency(const QString& currCode)
{
    const double fixRate = currCode == QXDllExport::SysValues.SysCur ? QXDllExport::SysValues.CurRates
                                                                      : QXDllExport::GetCurrencyFixRate(currCode);
    // An unknown currency: the shell has warned, the line stays.
    if (fixRate < 0)
        return false;
    const Decimal newRate = Decimal::FromDouble(fixRate);
    ClientDataSet& row = m_dm.cdsPublic;
    const int newDigits = row.FieldByName(QStringLiteral("DeciDigit")).AsInteger();
    EnsureLineEdit();
    // Read before ExchRate is overwritten below, as both conversions need the old and the new
    // rate.
    const Decimal oldRate = Get("ExchRate");
    const int priceDigits = m_options.priceDigits < 0 ? newDigits : m_options.priceDigits;
    PutOrNull("Price", PartLineRules::SafeQuotient(oldRate * Get("Price"), newRate, priceDigits));
    PutOrNull("ItTotalFC", PartLineRules::SafeQuotient(oldRate * Get("ItTotalFC"), newRate, newDigits));
    Put("ExchRate", newRate);
    ClientDataSet& line = m_dm.cdsItem;
    // The digits have to be on the line before Recalc rounds with them. Recalc then rewrites the
    // base amount from the converted total, so it can move by a rounding step: 700 at a new rate
    // of 3 gives 233.33 and comes back as 699.99.
    line.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(newDigits);
    line.FieldByName(QStringLiteral("FormatStr")).SetValue(row.FieldByName(QStringLiteral("FormatStr")).Value());
    line.FieldByName(QStringLiteral("ItCur")).SetAsString(currCode);
    Recalc();
    return true;
}

// Walks the line dataset itself, so it posts a pending edit first and returns to the starting row
// at the end. The caller keeps the line events quiet meanwhile and has to enter edit state again
// before writing.
void VoucherLineRules::OtherLineSums(Decimal& debit, Decimal& credit)
{
    ClientDataSet& line = m_dm.cdsItem;
    const int current = line.RecNo();
    if (line.State() != platform::dsBrowse)
        line.Post();
    debit = Decimal();
    credit = Decimal();
    // Rows past LineCount are not lines yet and stay out of the sums. The second bound keeps
    // SetRecNo within the rows that exist.
    for (int row = 1; row <= m_dm.LineCount() && row <= line.RecordCount(); ++row) {
        if (row == current)
            continue;
        line.SetRecNo(row);
        debit += Get("ItDebit");
        credit += Get("ItCredit");
    }
    line.SetRecNo(current);
}

// Takes the sums of the other lines and writes the amount that evens them out. Two zero sums
// return false before the line is touched.
bool VoucherLineRules::WriteBalance(const QString& side, const Decimal& d, const Decimal& c)
{
    if (d.IsZero() && c.IsZero())
        return false;
    EnsureLineEdit();
    for (const char* f : {"ItTotalFC", "ItDebitFC", "ItCreditFC"})
        Clear(f);
    const int amountDigits = AmountDigits();
    // Clears the opposite side along with the write, so the line ends with one side whatever it
    // held before.
    const auto write = [&](bool debitSide, const Decimal& amount) {
        Clear(debitSide ? "ItCredit" : "ItDebit");
        Put(debitSide ? "ItDebit" : "ItCredit", amount.Round(amountDigits));
    };
    // With sums of 150 debit and 100 credit, a free choice writes a credit of 50, while a fixed
    // side "D" writes a debit of -50. If a sum is negative, the negative difference goes to the
    // larger side: -20 debit and -50 credit give a debit of -30, which makes both -50.
    if (side == QLatin1String("D"))
        write(true, c - d);
    else if (side == QLatin1String("C"))
        write(false, d - c);
    else if (d.Sign() >= 0 && c.Sign() >= 0)
        d > c ? write(false, d - c) : write(true, c - d);
    else
        d >= c ? write(true, c - d) : write(false, d - c);

    // Lines with a quantity or price need the total here already, so that FollowQtyOrPrice can
    // work from it. For other lines Recalc derives the total by itself. A rate of zero or less is
    // replaced by 1 before it is used as the divisor.
    if (!Get("Qty").IsZero() || !Get("Price").IsZero()) {
        Decimal rate = Get("ExchRate");
        if (rate.Sign() <= 0) {
            rate = Decimal::FromInteger(1);
            Put("ExchRate", rate);
        }
        const Decimal debitAmount = Get("ItDebit");
        const bool debitSide = !debitAmount.IsZero();
        const Decimal total = Decimal::Divide(debitSide ? debitAmount : Get("ItCredit"), rate, LineDigits());
        Put("ItTotalFC", total);
        Put(debitSide ? "ItDebitFC" : "ItCreditFC", total);
        FollowQtyOrPrice();
    }
    Recalc();
    return true;
}

void VoucherLineRules::Balance(const QString& side, bool refresh,
                               const std::function<bool(const Decimal& debit, const Decimal& credit)>& proceed)
{
    ClientDataSet& line = m_dm.cdsItem;
    // The sums move the cursor through the lines, and the line events must not react to that. The
    // former value comes back on each way out, including the early returns and an exception.
    const QScopedValueRollback<bool> lineEvents(m_dm.LineEventGuard, false);
    const int current = line.RecNo();
    // Declared after the event guard and so destroyed before it: the controls come back on while
    // the line events are still off.
    struct Controls {
        TAccEntryDM& dm;
        bool on;
        ~Controls()
        {
            if (on)
                dm.BeginEndItemUpdate(false);
        }
    } controls{m_dm, refresh};
    if (refresh)
        m_dm.BeginEndItemUpdate(true);
    Decimal d;
    Decimal c;
    OtherLineSums(d, c);
    // The callback sees the two sums and can stop the balancing. No amount has been written at
    // that point, although a pending edit of the line has been posted.
    if (proceed && !proceed(d, c))
        return;
    if (!WriteBalance(side, d, c))
        return;
    // Without refresh the line stays in edit state with the new amounts, and posting it is left to
    // the caller.
    if (!refresh)
        return;
    if (line.State() != platform::dsBrowse)
        line.Post();
    // The row can lie past LineCount, for instance when it is still the entry row; the cursor then
    // goes to the first row.
    if (current >= 1 && current <= m_dm.LineCount())
        line.SetRecNo(current);
    else
        line.First();
    m_dm.UpdateGridEditing();
}

// ------------------------------------------------------------------ look-ups

QString VoucherLineRules::TypedLookupCommand(const QString& fixedCondition, const QList<TextTest>& tests,
                                             const QString& text, const QString& order)
{
    // For the account tests and the text "10" the command reads, in outline, TOP 1 WHERE IsNode =
    // 1 AND ((AcctCode Like 10%) OR (FullName Like %10%) OR (HelpCode Like 10%)) ORDER BY
    // AcctCode, with the patterns quoted. At least one test is needed, or the brackets would be
    // empty.
    const QString pattern = PatternOf(text);
    QStringList alternatives;
    for (const TextTest& t : tests) {
        const QString like = t.contains ? u'%' + pattern + u'%' : pattern + u'%';
        alternatives << u'(' + QLatin1String(t.field) + QStringLiteral(" Like ") + EntryData::Quoted(like) + u')';
    }
    // The outer brackets are needed because AND binds tighter than OR; without them the fixed
    // condition would apply to the first alternative alone.
    QString where = u'(' + alternatives.join(QStringLiteral(" OR ")) + u')';
    if (!fixedCondition.isEmpty())
        where = fixedCondition + QStringLiteral(" AND ") + where;
    // One row is enough when the pattern is exact. With a typed wildcard the first row may be a
    // mere pattern match, so the rows all have to come over for the literal test.
    return (HasWildcard(text) ? QString() : QStringLiteral("TOP 1 ")) + QStringLiteral("WHERE ") + where + u' ' + order;
}

// On success the dataset stays open on the matching row, and that position is the result the
// callers read. After a false answer its current row means nothing.
bool VoucherLineRules::OpenTypedLookup(ClientDataSet& ds, const QString& provider, const QString& fixedCondition,
                                       const QList<TextTest>& tests, const QString& text, const QString& order)
{
    ds.Close();
    ds.SetProviderName(provider);
    ds.SetCommandText(TypedLookupCommand(fixedCondition, tests, text, order));
    ds.Open();
    if (ds.IsEmpty())
        return false;
    if (!HasWildcard(text))
        return true;
    // The rows are tried in the order the command asked for, so the first literal match is the one
    // TOP 1 would have given had the text held no wildcard.
    for (int row = 1; row <= ds.RecordCount(); ++row) {
        ds.SetRecNo(row);
        for (const TextTest& t : tests) {
            if (MatchesLiterally(ds.FieldByName(QLatin1String(t.field)).AsString(), text, t.contains))
                return true;
        }
    }
    return false;
}

namespace {
// Codes and help codes match from their beginning, names anywhere in the text.
const QList<VoucherLineRules::TextTest> kAccountTests = {{"AcctCode", false}, {"FullName", true}, {"HelpCode", false}};
const QString kLeafAccounts = QStringLiteral("IsNode = 1");
const QString kByCode = QStringLiteral("ORDER BY AcctCode");
} // namespace

QString VoucherLineRules::AccountSearchCommand(const QString& text)
{
    return TypedLookupCommand(kLeafAccounts, kAccountTests, text, kByCode);
}

// The found row lands in the module's shared cdsPublic, which OpenCurrency fills as well. It has
// to be used or copied before a currency is opened.
bool VoucherLineRules::FindAccount(const QString& text)
{
    return OpenTypedLookup(m_dm.cdsPublic, QStringLiteral("QX_BMListAccounting"), kLeafAccounts, kAccountTests, text,
                           kByCode);
}

// The caller supplies the step that puts the account on the line and learns from the result
// whether it ran. Retyping the line's own account does not run it, so amounts and check items stay
// as they are.
VoucherLineRules::TypedAccount VoucherLineRules::EnterAccountText(const QString& text,
                                                                  const std::function<void(ClientDataSet&)>& apply)
{
    if (!FindAccount(text)) {
        m_dm.Scrolling = false;
        return TypedAccount::NotFound;
    }
    const Field& line = m_dm.cdsItem.FieldByName(QStringLiteral("ItAcctID"));
    if (!line.IsNull() && m_dm.cdsPublic.FieldByName(QStringLiteral("AcctID")).AsInteger() == line.AsInteger())
        return TypedAccount::Own;
    apply(m_dm.cdsPublic);
    m_dm.Scrolling = false;
    return TypedAccount::Applied;
}

// ------------------------------------------------------------------ accounts

void VoucherLineRules::MakeSystemCurrencyLine()
{
    // Turns the base amounts into the line-currency amounts: a debit of 710 that was 100 in
    // foreign currency becomes a total of 710, and the price is derived again from that. It
    // expects the line in edit state and leaves the rest to the caller's Recalc.
    const QXFrame::TSysValues& sys = QXDllExport::SysValues;
    ClientDataSet& line = m_dm.cdsItem;
    Put("ExchRate", Decimal::FromDouble(sys.CurRates));
    line.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(sys.CurDigit);
    line.FieldByName(QStringLiteral("FormatStr")).SetAsString(sys.CurFormat);
    line.FieldByName(QStringLiteral("ItCur")).SetAsString(sys.SysCur);
    const Decimal debit = Get("ItDebit");
    const Decimal credit = Get("ItCredit");
    PutOrNull("ItDebitFC", debit);
    PutOrNull("ItCreditFC", credit);
    PutOrNull("ItTotalFC", !debit.IsZero() ? debit : credit);
    PriceFromTotal();
}

// False means that the line already has this account and nothing was changed. The field handlers
// are off while the account is written, so the writes do not set off further account handling.
bool VoucherLineRules::TakeAccount(const ClientDataSet& account, bool* appending)
{
    const Field& lineAcct = m_dm.cdsItem.FieldByName(QStringLiteral("ItAcctID"));
    if (!lineAcct.IsNull() && account.FieldByName(QStringLiteral("AcctID")).AsInteger() == lineAcct.AsInteger())
        return false;
    const QScopedValueRollback<bool> handlers(m_dm.FieldGuard, false);
    // Null, zero and the -1 that EnterExplanation gives a line with text but no account all count
    // as a line without an account.
    if (lineAcct.IsNull() || lineAcct.AsInteger() < 1) {
        // The caller's flag is true just for the length of this block and then returns to its
        // former value. The pointer may be null when the caller keeps no such flag.
        std::optional<QScopedValueRollback<bool>> appendingLine;
        if (appending)
            appendingLine.emplace(*appending, true);
        const QScopedValueRollback<bool> lineEvents(m_dm.LineEventGuard, false);
        // The qualified name calls the base module's version directly, even where a derived module
        // overrides it.
        m_dm.TAccEntryDM::CommitNewLine();
    }
    ApplyAccount(account);
    m_dm.Scrolling = false;
    return true;
}

// Puts the account on the line and then brings everything that depends on it into step: payment
// fields, quantity, currency, check items, description and amounts. The line is left in edit
// state.
void VoucherLineRules::ApplyAccount(const ClientDataSet& account)
{
    ClientDataSet& line = m_dm.cdsItem;
    EnsureLineEdit();
    // Emptied first so that a column the account row lacks ends up null instead of keeping the
    // former account's value.
    ClearLineAccount();
    for (const auto& [from, to] : kAccountFields) {
        if (const Field* f = account.FindField(QLatin1String(from)))
            line.FieldByName(QLatin1String(to)).SetValue(f->Value());
    }
    line.FieldByName(QStringLiteral("AdjustRate")).SetAsBoolean(false);
    line.FieldByName(QStringLiteral("CarryForward")).SetAsBoolean(false);

    // Payment details belong to bank accounts and are dropped for others. On a bank account a pay
    // date already present is kept, and the document date fills only a missing one.
    if (!line.FieldByName(QStringLiteral("AcctIsBank")).AsBoolean()) {
        ClearFields(line, {QStringLiteral("PayMethod"), QStringLiteral("PayDate"), QStringLiteral("PayNum")});
    } else if (m_options.bankPayDateFromDocDate && line.FieldByName(QStringLiteral("PayDate")).IsNull()) {
        line.FieldByName(QStringLiteral("PayDate")).SetValue(m_dm.cdsEntry.FieldByName(QStringLiteral("DocDate")).Value());
    }
    // Done before the currency is settled, because the price derivations below read the quantity.
    if (!line.FieldByName(QStringLiteral("AcctQtyEnter")).AsBoolean())
        ClearFields(line, {QStringLiteral("Qty"), QStringLiteral("Price")});

    const QString currency = line.FieldByName(QStringLiteral("AcctCurrCode")).AsString();
    const QString lineCurrency = line.FieldByName(QStringLiteral("ItCur")).AsString();
    const QString& sysCur = QXDllExport::SysValues.SysCur;
    bool derivePrice = false;
    // An account in the system currency moves the line to it, "ALLCUR" accepts whatever currency
    // the line has and only fills an empty one, and a specific currency replaces a different one
    // on the line.
    if (currency == sysCur || currency == QLatin1String("SYSCUR")) {
        if (lineCurrency != sysCur)
            MakeSystemCurrencyLine();
    } else if (currency == QLatin1String("ALLCUR")) {
        if (lineCurrency.isEmpty())
            MakeSystemCurrencyLine();
    } else if (lineCurrency != currency) {
        const double fixRate = QXDllExport::GetCurrencyFixRate(currency);
        // This refills cdsPublic, which may be the very dataset passed in as the account when it
        // was found by typed text. The account must not be read after this point; its values were
        // copied to the line above.
        m_dm.OpenCurrency(currency);
        const ClientDataSet& row = m_dm.cdsPublic;
        const bool known = !row.IsEmpty();
        // Unlike ChangeCurrency, an unknown currency is still taken here: it gets the rate 0, two
        // digits and no format, and the zero rate makes Recalc leave out the conversion.
        Put("ExchRate", Decimal::FromDouble(fixRate < 0 ? 0 : fixRate));
        line.FieldByName(QStringLiteral("DeciDigit"))
            .SetValue(known ? row.FieldByName(QStringLiteral("DeciDigit")).Value() : Variant(2));
        line.FieldByName(QStringLiteral("FormatStr"))
            .SetValue(known ? row.FieldByName(QStringLiteral("FormatStr")).Value() : Variant::Null());
        line.FieldByName(QStringLiteral("ItCur")).SetAsString(currency);
        // The base amount is what survives the move. With the total at zero, Recalc derives it at
        // the new rate, so a debit of 710 at 7.1 becomes 100; the old total would instead have
        // rewritten the debit.
        Put("ItTotalFC", Decimal());
        derivePrice = !Get("Qty").IsZero();
    }

    // The dropped check items have to be gone before the description is built from the remaining
    // ones. Building it posts the line, and Recalc puts it back into edit state for the price
    // below.
    ClearCheckItemsNotIn(line.FieldByName(QStringLiteral("ACItemFormat")).AsString());
    BuildLineDescription();
    Recalc();
    // The price of a line that moved to another currency follows its
    // recomputed line-currency amount.
    if (derivePrice)
        PriceFromTotal();
}

// An empty format clears the fields of each group. A check item without a group in the list is
// left as it is.
void VoucherLineRules::ClearCheckItemsNotIn(const QString& acItemFormat)
{
    for (const CheckItemGroup& group : CheckItemGroups()) {
        if (!acItemFormat.contains(QLatin1String(group.marker)))
            ClearFields(m_dm.cdsItem, group.fields);
    }
}

// Empties the account columns and the description; amounts, currency and check items stay. A line
// cleared this way counts as one without an account in TakeAccount.
void VoucherLineRules::ClearLineAccount()
{
    ClientDataSet& line = m_dm.cdsItem;
    if (!line.Active() || line.IsEmpty())
        return;
    EnsureLineEdit();
    for (const char* f : kLineAccountFields)
        Clear(f);
}

// When the list is not available or does not hold the code, the code itself is shown. Locate also
// positions the list on the office that OfficeDeptCode then reads, with DepartmentCode as its way
// from a department id to a code.
QString VoucherLineRules::OfficeCode(const OfficeCodes::OfficeList& list, const QString& code)
{
    ClientDataSet* offices = ShellList(QLatin1String(list.list));
    if (!offices || !offices->Locate(QLatin1String(list.keyField), Variant(code)))
        return code;
    return OfficeCodes::OfficeDeptCode(*offices, list, code, DepartmentCode);
}

// Builds both forms side by side. A line on account 1122 "Receivables" with customer C01 "North"
// gives "1122 - Receivables/C01 - North" with codes and "Receivables/North" without. An item with
// an empty code is left out even if it has a name.
QString VoucherLineRules::LineDescription(const ClientDataSet& line, bool includeCode)
{
    // A missing column reads as empty text, so the line dataset need not have each of these
    // columns.
    const auto text = [&line](const char* name) {
        const Field* f = line.FindField(QLatin1String(name));
        return f ? f->AsString() : QString();
    };
    QString longText = text("ItAcctCode") + QStringLiteral(" - ") + text("ItAcctName");
    QString shortText;
    const auto add = [&](const QString& code, const QString& name) {
        if (code.isEmpty())
            return;
        longText += u'/' + code + QStringLiteral(" - ") + name;
        shortText += u'/' + name;
    };
    add(text("ProjCode"), text("ProjTitle"));
    add(text("SuppCode"), text("SuppName"));
    add(text("CustCode"), text("CustName"));
    add(text("DeptCode"), text("DeptName"));
    // Tested before the call so that lines without this code do not go through the office list and
    // a possible department query.
    if (!text("POCode").isEmpty())
        add(OfficeCode(OfficeCodes::PurchaseDepartments, text("POCode")), text("POName"));
    add(text("OGCode"), text("OGName"));
    if (!text("SOCode").isEmpty())
        add(OfficeCode(OfficeCodes::SalesOffices, text("SOCode")), text("SOName"));
    add(text("EmpCode"), text("EmpName"));
    // The joined code contains " - " even when both parts are empty, so the emptiness test inside
    // add would not catch it and has to be made here.
    if (!text("FTCode").isEmpty() || !text("WHCode").isEmpty())
        add(text("FTCode") + QStringLiteral(" - ") + text("WHCode"), text("WHName"));
    add(text("PartCode"), text("PartDesc"));
    for (int n = 1; n <= 8; ++n) {
        // Kept in named variables because the lambda takes plain character pointers, which have to
        // stay valid during the call.
        const QByteArray code = QStringLiteral("DefRef%1Code").arg(n).toLatin1();
        const QByteArray name = QStringLiteral("DefRef%1Name").arg(n).toLatin1();
        add(text(code.constData()), text(name.constData()));
    }
    return includeCode ? longText : text("ItAcctName") + shortText;
}

// A line without an account code is left untouched and is not posted. Otherwise the line is posted
// at the end, so a caller that goes on writing has to enter edit state again.
void VoucherLineRules::BuildLineDescription()
{
    ClientDataSet& line = m_dm.cdsItem;
    if (!line.Active() || line.IsEmpty() || line.FieldByName(QStringLiteral("ItAcctCode")).AsString().isEmpty())
        return;
    bool includeCode = false;
    // Without the setting, its list or the shell, the description takes the form without codes.
    if (ClientDataSet* init = ShellList(QStringLiteral("CDS_SysInitInfo"))) {
        if (const Field* f = init->FindField(QStringLiteral("IncludeAcctCode")))
            includeCode = f->AsBoolean();
    }
    EnsureLineEdit();
    line.FieldByName(QStringLiteral("ItDesc")).SetAsString(LineDescription(line, includeCode));
    line.Post();
}

// Text that is not a number, or a number the list lacks, empties the three project fields; " 12 "
// is looked up as 12 and stored as "12". The list is opened on first use.
void VoucherLineRules::SetProject(ClientDataSet& projects, const QString& project)
{
    if (!projects.Active())
        projects.Open();
    // The project list keys projects by number; the line keeps the key as
    // its text.
    bool numeric = false;
    const int key = project.trimmed().toInt(&numeric);
    const bool found = numeric && projects.Locate(QStringLiteral("Project"), Variant(key));
    ClientDataSet& line = m_dm.cdsItem;
    EnsureLineEdit();
    line.FieldByName(QStringLiteral("Project"))
        .SetValue(found ? Variant(projects.FieldByName(QStringLiteral("Project")).AsString()) : Variant::Null());
    for (const char* f : {"ProjCode", "ProjTitle"})
        line.FieldByName(QLatin1String(f)).SetValue(found ? projects.FieldByName(QLatin1String(f)).Value() : Variant::Null());
    BuildLineDescription();
}

// An empty code empties both fields, whatever name was passed, so a name cannot stay behind
// without its code.
void VoucherLineRules::SetCodeAndName(const char* codeField, const char* nameField, const QString& code, const QString& name)
{
    ClientDataSet& line = m_dm.cdsItem;
    EnsureLineEdit();
    line.FieldByName(QLatin1String(codeField)).SetValue(code.isEmpty() ? Variant::Null() : Variant(code));
    line.FieldByName(QLatin1String(nameField)).SetValue(code.isEmpty() ? Variant::Null() : Variant(name));
    BuildLineDescription();
}

// ------------------------------------------------------------------ picking

void VoucherLineRules::KeepOneRowCopy(const ClientDataSet& source, ClientDataSet& target)
{
    // The structure is taken from the source at the first use and then kept. If a later source has
    // other columns, those the copy lacks are skipped by the FindField test below.
    if (!target.Active()) {
        target.Close();
        for (int i = 0; i < source.FieldCount(); ++i) {
            const Field& f = source.Fields(i);
            target.AddField(f.FieldName(), f.DataType(), f.Size());
        }
        target.CreateDataSet();
    }
    target.EmptyDataSet();
    target.Append();
    for (int i = 0; i < source.FieldCount(); ++i) {
        const Field& f = source.Fields(i);
        if (Field* t = target.FindField(f.FieldName()))
            t->SetValue(f.Value());
    }
    target.Post();
    // Folds the appended row into the base data, so the copy carries no pending change.
    target.MergeChangeLog();
}

// The first account goes to the current line and each further one to the row after the last line.
// The apply step receives a one-row copy, so it does not depend on where the picker's list stands.
void VoucherLineRules::TakePickedAccounts(ClientDataSet& accounts, const QList<int>& acctIDs, ClientDataSet& copy,
                                          const std::function<void(ClientDataSet&)>& apply)
{
    ClientDataSet& line = m_dm.cdsItem;
    if (!line.Active() || acctIDs.isEmpty())
        return;
    const int start = line.RecNo();
    const QXDllExport::WaitScope wait;
    m_dm.BeginEndItemUpdate(true);
    // Cleans up on each way out: posts a line still being edited, returns to the starting row and
    // turns the controls on again. The exception is caught inside because one that left a
    // destructor during unwinding would end the program.
    struct End {
        TAccEntryDM& dm;
        int start;
        ~End()
        {
            try {
                if (dm.cdsItem.State() != platform::dsBrowse)
                    dm.cdsItem.Post();
                dm.cdsItem.SetRecNo(start);
            } catch (const std::exception&) {
                // The picking's own failure is the one to report.
            }
            dm.BeginEndItemUpdate(false);
        }
    } end{m_dm, start};
    for (int id : acctIDs) {
        // An id that is not in the list, or whose row has IsNode off, is passed over without using
        // up a line.
        if (!accounts.Locate(QStringLiteral("AcctID"), Variant(id)) ||
            !accounts.FieldByName(QStringLiteral("IsNode")).AsBoolean())
            continue;
        KeepOneRowCopy(accounts, copy);
        apply(copy);
        if (line.State() != platform::dsBrowse)
            line.Post();
        // The next account needs a row after the last line. With 5 lines in 5 rows, row 6 does not
        // exist yet, so the view is refreshed to provide it before the cursor moves there.
        if (m_dm.LineCount() + 1 > line.RecordCount())
            m_dm.RefreshItemView();
        line.SetRecNo(m_dm.LineCount() + 1);
    }
}

// The run callback stands in for the modal dialog when it is given. Cancelling, or a picker whose
// data is not open, gives an empty list, which TakePickedAccounts treats as nothing to do.
QList<int> VoucherLineRules::PickedAccountIDs(TSelAccountingForm& picker, const std::function<int(TSelAccountingForm&)>& run)
{
    picker.SetMultiSelect(true);
    const int result = run ? run(picker) : picker.exec();
    QList<int> ids;
    if (result != QDialog::Accepted || !picker.cdsData->Active())
        return ids;
    for (const Variant& id : picker.tvData->SelectedValues(QStringLiteral("AcctID")))
        ids << id.ToInt();
    return ids;
}

// ------------------------------------------------------------------ local lists

void VoucherLineRules::DefineOffsettingList(ClientDataSet& ds)
{
    ds.AddField(QStringLiteral("DocIt"), platform::FieldType::Integer);
    ds.AddField(QStringLiteral("AcctID"), platform::FieldType::Integer);
    ds.AddField(QStringLiteral("ItDesc"), platform::FieldType::WideString, 256);
    ds.AddField(QStringLiteral("AcctCode"), platform::FieldType::WideString, 126);
    ds.AddField(QStringLiteral("AcctName"), platform::FieldType::WideString, 126);
    ds.AddField(QStringLiteral("AcctDesc"), platform::FieldType::WideString, 256);
    ds.CreateDataSet();
    // The index keeps the rows in line number order, however they are added.
    ds.SetIndexFieldNames(QStringLiteral("DocIt"));
}

// Only the cost rules and the check classes are opened here. The project list waits for SetProject
// to open it, and the two local lists are created in memory without a provider.
void VoucherLineRules::SetUpSharedLists(const SharedLists& lists)
{
    for (ClientDataSet* ds : {&lists.costRules, &lists.aCheck, &lists.project, &lists.pzz})
        ds->SetRemoteServer(QXDllExport::AppServer);
    lists.costRules.SetProviderName(QStringLiteral("QX_FINCostRules"));
    lists.aCheck.SetProviderName(QStringLiteral("QX_FINBaseACheckClass"));
    lists.project.SetProviderName(QStringLiteral("QX_BMListProject"));
    lists.pzz.SetProviderName(QStringLiteral("QX_DMPZZ"));
    lists.pzz.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY NumCa "));
    DefineOffsettingList(lists.offsetting);
    DefineWordRuleList(lists.wordRules);
    lists.costRules.Open();
    lists.aCheck.Open();
}

void VoucherLineRules::DefineWordRuleList(ClientDataSet& ds)
{
    ds.AddField(QStringLiteral("BeginAcctCode"), platform::FieldType::WideString, 60);
    ds.AddField(QStringLiteral("EndAcctCode"), platform::FieldType::WideString, 60);
    ds.CreateDataSet();
}

// ------------------------------------------------------------------ entry aids

namespace {

// The columns that ClearLineAccount empties, apart from ItDesc: the description depends on the
// check items too and is rebuilt through the describe callback.
const char* const kCarriedAccount[] = {"ItAcctID",       "ItAcctCode",   "ItAcctName",   "AcctDC",
                                       "AcctACurrAcct",  "AcctQtyEnter", "UMCode",       "UMName",
                                       "AcctIsCash",     "AcctIsBank",   "AcctJournal",  "AcctIsCashFlow",
                                       "AcctCurrCode",   "ACItemFormat", "AdjustRate",   "CarryForward"};

// A numeric zero counts as not filled, but the text "0" counts as filled, since text is tested for
// emptiness alone.
bool Filled(const ClientDataSet& row, const char* field)
{
    const Field* f = row.FindField(QLatin1String(field));
    if (!f || f->IsNull())
        return false;
    const Variant v = f->Value();
    if (v.IsNumeric())
        return !PartLineRules::Exact(v).IsZero();
    return !f->AsString().isEmpty();
}

// The line controls of the module off for a scope, on again at its end.
struct ControlsOff {
    explicit ControlsOff(TAccEntryDM& dm) : m_dm(dm) { dm.BeginEndItemUpdate(true); }
    ~ControlsOff() { m_dm.BeginEndItemUpdate(false); }
    // A copy would turn the controls on a second time from its own destructor, so copying is ruled
    // out.
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;
    TAccEntryDM& m_dm;
};

} // namespace

// The same fields as in CheckItemGroups, in one flat list, so a check item added to one has to be
// added to the other as well.
QStringList VoucherLineRules::CarriedCheckItems()
{
    QStringList fields{"SupplierID", "SuppCode", "SuppName", "CustomerID", "CustCode", "CustName",
                       "DeptID",     "DeptCode", "DeptName", "EmpID",      "EmpCode",  "EmpName",
                       "FTCode",     "WHCode",   "WHName",   "PartID",     "PartCode", "PartDesc"};
    for (int n = 1; n <= 8; ++n)
        fields << QStringLiteral("DefRef%1").arg(n) << QStringLiteral("DefRef%1Code").arg(n)
               << QStringLiteral("DefRef%1Name").arg(n);
    return fields;
}

// Carries parts of the line above to the entry row, steered by a text of flags in which position n
// holds "1" to switch a part on. By their use here, 1 is the explanation, 2 the account, 3 the
// check items, 4 to 6 the payment fields, 7 the quantity, 8 the line-currency amount, 9 the base
// amounts, 10 the currency and 21 the balancing.
bool VoucherLineRules::CopyPriorLine(const PriorLineCopy& how)
{
    ClientDataSet& line = m_dm.cdsItem;
    if (!how.copy || !m_dm.cdsEntry.Active() || !line.Active() || line.IsEmpty() || m_dm.Loading)
        return false;
    const int row = line.RecNo();
    // Runs just for the row directly after the last line, and needs a line above it. With 3 lines
    // that is row 4.
    if (row <= 1 || row != m_dm.LineCount() + 1 || !how.options.contains(u'1'))
        return false;
    // Positions count from 1, and one beyond the end of the text is off, so a shorter option text
    // is accepted.
    const auto on = [&how](int position) {
        return position >= 1 && position <= how.options.size() && how.options[position - 1] == u'1';
    };
    const ControlsOff controls(m_dm);

    if (line.State() != platform::dsBrowse)
        line.Post();
    line.SetRecNo(row - 1);
    const QString explanation = line.FieldByName(QStringLiteral("ItExplanation")).AsString();
    const int account = line.FieldByName(QStringLiteral("ItAcctID")).AsInteger();
    // The line dataset has a single cursor, so the values above are put into a separate copy
    // before the cursor returns to the entry row.
    ClientDataSet& above = *how.copy;
    KeepOneRowCopy(line, above);
    line.SetRecNo(row);

    bool balanced = false;
    // The callback writes the balancing amount to the entry row. Whether it did is read from the
    // two sides, and a balanced amount takes the place of the amounts from the line above.
    if (on(21) && how.balance) {
        how.balance();
        balanced = !Get("ItDebit").IsZero() || !Get("ItCredit").IsZero();
    }
    // Decides whether there is anything to carry before the row is turned into a line, so an
    // option that is on over an empty field does not create one.
    bool carry = balanced || (on(1) && !explanation.isEmpty()) || (on(2) && account > 0) ||
                 (on(4) && Filled(above, "PayMethod")) || (on(5) && Filled(above, "PayDate")) ||
                 (on(6) && Filled(above, "PayNum")) || (on(7) && Filled(above, "Qty")) ||
                 (on(8) && Filled(above, "ItTotalFC")) ||
                 (on(9) && (Filled(above, "ItDebit") || Filled(above, "ItCredit"))) || (on(10) && Filled(above, "ItCur"));
    if (!carry && on(3)) {
        for (const char* f : {"SupplierID", "CustomerID", "DeptID", "EmpID", "WHCode", "PartID"})
            carry = carry || Filled(above, f);
        for (int n = 1; n <= 8 && !carry; ++n)
            carry = Filled(above, QStringLiteral("DefRef%1").arg(n).toLatin1().constData());
    }
    if (!carry)
        return false;

    const bool takeAccount = on(2) && account > 0;
    // Comes before the account columns are written, so that the entry row is a line by the time it
    // has an account.
    if (takeAccount)
        m_dm.TAccEntryDM::CommitNewLine();
    EnsureLineEdit();
    const auto copy = [&line, &above](const char* field) {
        if (Field* target = line.FindField(QLatin1String(field)))
            target->SetValue(above.FieldByName(QLatin1String(field)).Value());
    };
    if (how.copyGroupIndex)
        copy("ItGroupIndex");
    if (on(1) && !explanation.isEmpty())
        line.FieldByName(QStringLiteral("ItExplanation")).SetAsString(explanation);
    if (takeAccount) {
        for (const char* f : kCarriedAccount)
            copy(f);
    }
    if (on(4))
        copy("PayMethod");
    if (on(5))
        copy("PayDate");
    if (on(6))
        copy("PayNum");
    if (on(7))
        copy("Qty");
    // Rate and digits have to be in place before the amounts below use them. When base amounts are
    // carried without the line-currency amount, the currency above is not taken even with flag 10
    // on, because the base amounts then serve as the line amounts and need the system currency.
    if (on(8) || (on(10) && !on(9))) {
        for (const char* f : {"ItCur", "ExchRate", "DeciDigit", "FormatStr"})
            copy(f);
    } else {
        const QXFrame::TSysValues& sys = QXDllExport::SysValues;
        line.FieldByName(QStringLiteral("ItCur")).SetAsString(sys.SysCur);
        Put("ExchRate", Decimal::FromDouble(sys.CurRates));
        line.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(sys.CurDigit);
        line.FieldByName(QStringLiteral("FormatStr")).SetAsString(sys.CurFormat);
    }
    const auto basePrice = [this, &how] {
        if (how.basePriceDigits < 0) {
            PriceFromTotal();
            return;
        }
        const Decimal qty = Get("Qty");
        if (qty.IsZero())
            return;
        Decimal price = PartLineRules::SafeQuotient(Get("ItTotalFC"), qty, how.basePriceDigits);
        if (price.Sign() < 0)
            price = -price;
        PutOrNull("Price", price);
    };
    // The balancing amount is in base currency, so the line-currency amount comes from dividing by
    // the rate just set: 710 at 7.1 gives 100. The price then follows if a quantity was carried.
    if (balanced) {
        const bool debit = !Get("ItDebit").IsZero();
        Decimal rate = Get("ExchRate");
        if (how.nonPositiveRateAsOne && rate.Sign() <= 0)
            rate = Decimal::FromInteger(1);
        const Decimal total = PartLineRules::SafeQuotient(Get(debit ? "ItDebit" : "ItCredit"), rate, LineDigits());
        Put(debit ? "ItDebitFC" : "ItCreditFC", total);
        Put("ItTotalFC", total);
        PriceFromTotal();
    } else {
        if (on(8)) {
            for (const char* f : {"ItDebitFC", "ItCreditFC", "ItTotalFC"})
                copy(f);
            if (on(7))
                copy("Price");
        }
        if (on(9)) {
            copy("ItDebit");
            copy("ItCredit");
            // Without a carried line-currency amount the base amounts stand for it one to one, and
            // the price is derived from them instead of copied.
            if (!on(8)) {
                const Decimal debit = Get("ItDebit");
                PutOrNull("ItDebitFC", debit);
                PutOrNull("ItCreditFC", Get("ItCredit"));
                PutOrNull("ItTotalFC", !debit.IsZero() ? debit : Get("ItCredit"));
                if (on(7))
                    basePrice();
            }
        }
    }
    if (on(3)) {
        for (const QString& f : CarriedCheckItems())
            line.FieldByName(f).SetValue(above.FieldByName(f).Value());
    }
    // Runs after all the copying, since it works on the finished amounts; the description comes
    // after it because it also needs the check items carried above.
    if (how.recalc)
        how.recalc();
    if (takeAccount && how.describe)
        how.describe();
    if (line.State() != platform::dsBrowse)
        line.Post();
    m_dm.UpdateGridEditing();
    return true;
}

// Stores a typed explanation, and the value passed in can come back changed when the text was a
// shortcut for repeating another line. An empty text on the first row is refused through errorText
// and error, without touching the line.
void VoucherLineRules::EnterExplanation(Variant& value, QString& errorText, bool& error, const char* headerField,
                                        bool pauseLineEvents)
{
    if (m_dm.Loading)
        return;
    ClientDataSet& line = m_dm.cdsItem;
    ClientDataSet& header = m_dm.cdsEntry;
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    const int row = line.RecNo();
    if (text.isEmpty() && row == 1) {
        errorText = QStringLiteral("必须输入记账凭证第一行的摘要信息。");
        error = true;
        return;
    }
    EnsureLineEdit();
    line.FieldByName(QStringLiteral("ItExplanation")).SetAsString(text);
    // The header field mirrors the explanation of the first line.
    if (row == 1) {
        if (header.State() == platform::dsBrowse)
            header.Edit();
        header.FieldByName(QLatin1String(headerField)).SetAsString(text);
    }
    // An account id of -1 marks a line that has an explanation but no account yet. A null id reads
    // as 0 and is therefore marked too, while a real account is left alone.
    Field& acct = line.FieldByName(QStringLiteral("ItAcctID"));
    if (!text.isEmpty() && acct.AsInteger() == 0) {
        acct.SetAsInteger(-1);
        // An explanation alone makes the entry row a line.
        if (row == m_dm.LineCount() + 1)
            m_dm.TAccEntryDM::CommitNewLine();
    } else if (text.isEmpty() && acct.AsInteger() == -1) {
        // Without text and without an account nothing is left of the line, so it is deleted. A
        // pending edit is posted first.
        if (line.State() != platform::dsBrowse)
            line.Post();
        m_dm.DeleteLine();
        return;
    }
    if (text != QLatin1String("..") && text != QLatin1String("//"))
        return;
    const int at = line.RecNo();
    // On row 5, ".." reads row 4 and "//" reads row 1. The lower bound keeps ".." on the first row
    // from asking for row 0.
    const int source = text == QLatin1String("..") ? qMax(1, at - 1) : 1;
    QString repeated;
    {
        // When the events are not to be paused, the guard is set to the value it already has,
        // which changes nothing. The block ends before value is written, so controls and events
        // are back by then.
        const QScopedValueRollback<bool> events(m_dm.LineEventGuard, pauseLineEvents ? false : m_dm.LineEventGuard);
        const ControlsOff controls(m_dm);
        if (line.State() != platform::dsBrowse)
            line.Post();
        line.SetRecNo(source);
        repeated = line.FieldByName(QStringLiteral("ItExplanation")).AsString();
        line.SetRecNo(at);
        // If the source line has no explanation, the typed shortcut stays in the line as ordinary
        // text.
        if (!repeated.isEmpty()) {
            line.Edit();
            line.FieldByName(QStringLiteral("ItExplanation")).SetAsString(repeated);
            line.Post();
        }
    }
    // Hands the repeated text back to the caller, which would otherwise still hold the typed
    // shortcut.
    if (!repeated.isEmpty())
        value = Variant(repeated);
}
