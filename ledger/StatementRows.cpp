// Reading a statement's datasets into the evaluation's inputs.

#include "ledger/StatementRows.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace StatementRows {
namespace {

using platform::ClientDataSet;
using platform::Variant;
using StatementEval::Decimal;

// Reads without moving the dataset (ValueAt does not scroll).
class Reader {
public:
    // Holds a reference, not a copy, so the dataset must outlive the reader; const is cast away so
    // the dataset's members can be called.
    explicit Reader(const ClientDataSet& ds) : m_ds(const_cast<ClientDataSet&>(ds)) {}
    // A closed dataset counts as having no rows, so the loops below run zero times and return
    // empty results instead of reading it.
    int Rows() const { return m_ds.Active() ? m_ds.RecordCount() : 0; }
    // An unknown field gives a null Variant, which Int, Text, Flag and Dec turn into 0, an empty
    // string, false and a zero amount.
    Variant Value(int row, const char* field) const
    {
        const platform::Field* f = m_ds.FindField(QLatin1String(field));
        return f ? m_ds.ValueAt(row, f->Index()) : Variant();
    }
    static bool Empty(const Variant& v) { return v.IsNull() || v.IsEmpty(); }
    int Int(int row, const char* field) const
    {
        const Variant v = Value(row, field);
        return Empty(v) ? 0 : v.ToInt();
    }
    // Trimming matters because the codes are compared exactly: "SY " with a trailing blank would
    // otherwise not match u"SY" in UsageOf.
    QString Text(int row, const char* field) const
    {
        const Variant v = Value(row, field);
        return Empty(v) ? QString() : v.ToString().trimmed();
    }
    bool Flag(int row, const char* field) const
    {
        const Variant v = Value(row, field);
        return !Empty(v) && v.ToBool();
    }
    Decimal Dec(int row, const char* field) const
    {
        const Variant v = Value(row, field);
        return Empty(v) ? Decimal() : Decimal::FromVariant(v);
    }

private:
    ClientDataSet& m_ds;
};

// UsageOf tests this twice, once to ask for the year-opening set and once to keep these types out
// of the account value set, so both tests must share one list.
bool YearOpening(const QString& t) { return t == u"NC" || t == u"NJC" || t == u"NDC"; }

} // namespace

// Keeps the dataset's row order, which Lines relies on when it numbers the same rows again.
QList<StatementEval::Item> Items(const ClientDataSet& items)
{
    const Reader r(items);
    QList<StatementEval::Item> out;
    for (int i = 0; i < r.Rows(); ++i) {
        StatementEval::Item item;
        item.itemID = r.Int(i, "ItemID");
        item.group = r.Int(i, "CoteNum");
        item.lineNum = r.Int(i, "LineNum");
        item.name = r.Text(i, "ItemName");
        item.isConst = r.Flag(i, "Const");
        item.dummyTitle = r.Flag(i, "DummyTitle");
        item.subtotal = r.Flag(i, "Subtotal");
        item.subtotalCal = r.Flag(i, "SubtotalCal");
        out.append(item);
    }
    return out;
}

QList<StatementEval::AcctTerm> AcctTerms(const ClientDataSet& rows)
{
    const Reader r(rows);
    QList<StatementEval::AcctTerm> out;
    // The braces fill AcctTerm by position, so the reads must follow its member order; two swapped
    // int fields would still compile. An empty ColNum arrives as 0, not as the struct's default of
    // 1.
    for (int i = 0; i < r.Rows(); ++i)
        out.append({r.Int(i, "ItemID"), r.Int(i, "ColNum"), r.Int(i, "IDNum"), r.Int(i, "AcctID"), r.Text(i, "AcctValueType"),
                    r.Text(i, "SumType")});
    return out;
}

QList<StatementEval::SumTerm> SumTerms(const ClientDataSet& rows)
{
    const Reader r(rows);
    QList<StatementEval::SumTerm> out;
    for (int i = 0; i < r.Rows(); ++i)
        out.append({r.Int(i, "ItemID"), r.Int(i, "ColNum"), r.Int(i, "IDNum"), r.Int(i, "SumItemID"), r.Text(i, "SumType"),
                    r.Flag(i, "SubtotalCal")});
    return out;
}

QList<StatementEval::ConstRow> Constants(const ClientDataSet& rows)
{
    const Reader r(rows);
    QList<StatementEval::ConstRow> out;
    for (int i = 0; i < r.Rows(); ++i)
        out.append({r.Int(i, "ItemID"), r.Int(i, "ColNum"), r.Int(i, "YearNo"), r.Int(i, "PeriodID"), r.Dec(i, "ConstValue")});
    return out;
}

// Returns exactly count entries whatever the packet holds: with count 3 and two rows, the third
// column has empty sources, and rows past count are ignored.
QList<StatementEval::Column> Columns(const ClientDataSet& valueColumns, int count)
{
    const Reader r(valueColumns);
    QList<StatementEval::Column> out;
    for (int k = 0; k < count; ++k)
        out.append(k < r.Rows() ? StatementEval::Column{r.Text(k, "ValueSource"), r.Text(k, "ConstSource")}
                                : StatementEval::Column{});
    return out;
}

StatementEval::AccountSet Accounts(const ClientDataSet& set)
{
    const Reader r(set);
    StatementEval::AccountSet out;
    out.reserve(r.Rows());
    for (int i = 0; i < r.Rows(); ++i) {
        StatementEval::AccountValues v;
        v.initBalance = r.Dec(i, "InitBalance");
        v.initDebit = r.Dec(i, "InitDebit");
        v.initCredit = r.Dec(i, "InitCredit");
        v.balance = r.Dec(i, "Balance");
        v.balanceDebit = r.Dec(i, "BalanceDebit");
        v.balanceCredit = r.Dec(i, "BalanceCredit");
        v.happen = r.Dec(i, "HappenBalance");
        v.debit = r.Dec(i, "Debit");
        v.credit = r.Dec(i, "Credit");
        v.yearBalance = r.Dec(i, "YearBalance");
        v.yearDebit = r.Dec(i, "YearDebit");
        v.yearCredit = r.Dec(i, "YearCredit");
        // Inserting replaces an earlier entry, so if an AcctID occurs twice the later row wins;
        // the amounts are not added up. A row without an AcctID lands under key 0.
        out.insert(r.Int(i, "AcctID"), v);
    }
    return out;
}

StatementEval::MovementSet Movements(const ClientDataSet& set)
{
    const Reader r(set);
    StatementEval::MovementSet out;
    out.reserve(r.Rows());
    for (int i = 0; i < r.Rows(); ++i)
        out.insert(r.Int(i, "AcctID"), {r.Dec(i, "Debit"), r.Dec(i, "Credit"), r.Text(i, "AcctDC")});
    return out;
}

StatementBatches::Usage UsageOf(const ClientDataSet& valueColumns, const ClientDataSet& acctRows)
{
    StatementBatches::Usage u;
    const Reader cols(valueColumns);
    for (int i = 0; i < cols.Rows(); ++i) {
        const QString s = cols.Text(i, "ValueSource");
        // The flags accumulate with |=, so one matching column is enough and later columns cannot
        // clear it.
        u.dColumn |= s == u"D";
        u.pColumn |= s == u"P";
        u.qColumn |= s == u"Q";
    }
    // Cleared before the loop so that only a formula row can turn it on; a template without
    // account rows asks for no account value set.
    u.values = false;
    const Reader rows(acctRows);
    for (int i = 0; i < rows.Rows(); ++i) {
        const QString t = rows.Text(i, "AcctValueType");
        u.sy |= t == u"SY";
        u.sl |= t == u"SL";
        u.yearOpening |= YearOpening(t);
        // Everything outside SY, SL and the year-opening types counts here, an empty type
        // included. Rows of "SY" and "NC" alone leave it false; one more row of "Y" sets it.
        u.values |= t != u"SY" && t != u"SL" && !YearOpening(t);
    }
    return u;
}

QList<StatementBatches::LineValues> Lines(const ClientDataSet& items, const StatementEval::Result& result, int lines)
{
    const Reader r(items);
    QHash<int, int> seen;   // group -> items so far
    QList<StatementBatches::LineValues> out;
    for (int i = 0; i < r.Rows(); ++i) {
        const int id = r.Int(i, "ItemID");
        const int group = r.Int(i, "CoteNum");
        const int rowID = ++seen[group];
        // An id absent from the result reads as false from the hash and is skipped like an item
        // that computes nothing.
        if (rowID > lines || group < 1 || !result.computed.value(id))
            continue;
        StatementBatches::LineValues v{rowID, group, {}};
        // Values go out as text in column order, rounded to the six decimals the ledger keeps.
        for (const Decimal& d : result.values.value(id))
            v.values << d.Round(6).ToString();
        out.append(v);
    }
    return out;
}

} // namespace StatementRows
