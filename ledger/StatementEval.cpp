// The statement evaluation in memory: the first pass over constants and
// account formulas, then the subtotal passes (see StatementEval.h).

#include "ledger/StatementEval.h"

#include <QMultiHash>
#include <QSet>

#include <algorithm>

namespace StatementEval {
namespace {

// The account value set, year-opening set, movement set and year-to-date
// movement set of a value source.
struct SourceSets {
    // Each member points into the caller's ValueSets, so a SourceSets must not outlive it. An
    // empty optional marks a set that was not supplied.
    const std::optional<AccountSet>* value;
    const std::optional<AccountSet>* yearOpening;
    const std::optional<MovementSet>* movement;
    const std::optional<MovementSet>* yearMovement;
    const std::optional<QList<ConstRow>>* constants;
};

// The current-year sources share one year opening, year-to-date set and constants list; "P" and
// "Q" share those of the prior year. Any source other than "D", "P" and "Q", including an empty
// one, reads the current window.
SourceSets SetsOf(const ValueSets& s, const QString& source)
{
    if (source == u"D")
        return {&s.pValue, &s.yInit, &s.pSY, &s.lSY, &s.constants};
    if (source == u"P")
        return {&s.valuePrior, &s.yInitPrior, &s.ySY, &s.yLSY, &s.constantsPrior};
    if (source == u"Q")
        return {&s.pValuePrior, &s.yInitPrior, &s.yPSY, &s.yLSY, &s.constantsPrior};
    return {&s.value, &s.yInit, &s.sy, &s.lSY, &s.constants};
}

// A set that was not supplied and an account without a row both count as zero, so a term on them
// leaves the sum unchanged.
Decimal MovementValue(const std::optional<MovementSet>& set, int acct)
{
    if (!set)
        return {};
    const auto it = set->constFind(acct);
    if (it == set->cend())
        return {};
    // The net is signed to the account's own side: debit 100 and credit 30 give 70 for "D" and -70
    // for any other direction.
    return it->acctDC == u"D" ? it->debit - it->credit : it->credit - it->debit;
}

Decimal AccountTerm(const SourceSets& sets, const AcctTerm& t)
{
    const QString& c = t.valueType;
    if (c == u"SY")
        return MovementValue(*sets.movement, t.acctID);
    if (c == u"SL")
        return MovementValue(*sets.yearMovement, t.acctID);
    const bool opening = c == u"NC" || c == u"NJC" || c == u"NDC";
    // Both branches are lvalues of one type, so the reference binds to the chosen set without
    // copying it.
    const std::optional<AccountSet>& set = opening ? *sets.yearOpening : *sets.value;
    if (!set)
        return {};
    const auto it = set->constFind(t.acctID);
    if (it == set->cend())
        return {};
    return AccountValue(*it, c);
}

// Only "-" subtracts; every other sign text, an empty one included, adds.
void Add(Decimal& sum, const QString& sumType, const Decimal& v)
{
    if (sumType == u"-")
        sum -= v;
    else
        sum += v;
}

} // namespace

// The codes with a leading N read the same columns as those without it. What makes them year
// openings is the set AccountTerm took the row from.
Decimal AccountValue(const AccountValues& r, const QString& c)
{
    if (c == u"C" || c == u"NC")
        return r.initBalance;
    if (c == u"JC" || c == u"NJC")
        return r.initDebit;
    if (c == u"DC" || c == u"NDC")
        return r.initCredit;
    if (c == u"JY")
        return r.balanceDebit;
    if (c == u"DY")
        return r.balanceCredit;
    if (c == u"F")
        return r.happen;
    if (c == u"JF")
        return r.debit;
    if (c == u"DF")
        return r.credit;
    if (c == u"FL")
        return r.yearBalance;
    if (c == u"JL")
        return r.yearDebit;
    if (c == u"DL")
        return r.yearCredit;
    // Any code not matched above ends here and reads the closing balance.
    return r.balance;
}

// Rows must arrive in year and period order, since "F" and "L" go by position. Rows 10, 20, 60
// give 10 for "F", 60 for "L", 30 for "A" and 90 for any other source.
Decimal ConstantValue(const QList<Decimal>& rows, const QString& source)
{
    // Also keeps the average from dividing by zero.
    if (rows.isEmpty())
        return {};
    if (source == u"F")
        return rows.first();
    if (source == u"L")
        return rows.last();
    Decimal sum;
    for (const Decimal& v : rows)
        sum += v;
    if (source == u"A")
        return Decimal::Divide(sum, Decimal::FromInteger(rows.size()), 6);
    return sum;
}

// Works in two phases: constants and account terms first give every item its own amounts, then
// subtotal items add up other items once those are final. Term columns count from 1, the value
// lists from 0.
Result Evaluate(const QList<Item>& items, const QList<Column>& columns, const QList<AcctTerm>& acctTerms,
                const QList<SumTerm>& sumTerms, const ValueSets& sets)
{
    const int n = int(columns.size());
    Result r;
    // The terms of each item, in (column, IDNum) order.
    QHash<int, QList<AcctTerm>> acct;
    for (const AcctTerm& t : acctTerms)
        acct[t.itemID].append(t);
    for (auto& list : acct)
        std::stable_sort(list.begin(), list.end(), [](const AcctTerm& a, const AcctTerm& b) {
            return a.column != b.column ? a.column < b.column : a.idNum < b.idNum;
        });
    QHash<int, QList<SumTerm>> sums;
    for (const SumTerm& t : sumTerms)
        sums[t.itemID].append(t);
    for (auto& list : sums)
        std::stable_sort(list.begin(), list.end(), [](const SumTerm& a, const SumTerm& b) {
            return a.column != b.column ? a.column < b.column : a.idNum < b.idNum;
        });
    // Constants by item and column, kept in year and period order.
    const auto constantsOf = [](const std::optional<QList<ConstRow>>& set) {
        QHash<QPair<int, int>, QList<ConstRow>> out;
        if (set)
            for (const ConstRow& c : *set)
                out[{c.itemID, c.column}].append(c);
        for (auto& list : out)
            std::stable_sort(list.begin(), list.end(), [](const ConstRow& a, const ConstRow& b) {
                // ConstantValue takes the first or last row by this order.
                return a.yearNo != b.yearNo ? a.yearNo < b.yearNo : a.periodID < b.periodID;
            });
        return out;
    };
    const auto constants = constantsOf(sets.constants);
    const auto constantsPrior = constantsOf(sets.constantsPrior);

    // First pass.
    for (const Item& item : items) {
        QList<Decimal> values(n);
        for (int k = 0; k < n; ++k) {
            const Column& col = columns[k];
            const SourceSets s = SetsOf(sets, col.valueSource);
            if (item.isConst && *s.constants) {
                const bool prior = col.valueSource == u"P" || col.valueSource == u"Q";
                // This choice must match the one in SetsOf, which supplied the list tested just
                // above.
                const auto& map = prior ? constantsPrior : constants;
                QList<Decimal> rows;
                for (const ConstRow& c : map.value({item.itemID, k + 1}))
                    rows << c.value;
                values[k] += ConstantValue(rows, col.constSource);
            }
            // Adds to the constant rather than replacing it, so an item with both flags gets the
            // sum of the two.
            if (item.dummyTitle)
                for (const AcctTerm& t : acct.value(item.itemID))
                    if (t.column == k + 1)
                        Add(values[k], t.sumType, AccountTerm(s, t));
        }
        r.values.insert(item.itemID, values);
        r.computed.insert(item.itemID, item.subtotal || item.isConst || item.dummyTitle);
    }

    // Subtotal passes over the items computed from subtotal formulas.
    QList<int> waiting;
    // The list keeps the turn order, while the set answers whether an item is still unfinished.
    for (const Item& item : items)
        if (item.subtotalCal)
            waiting.append(item.itemID);
    QSet<int> open(waiting.cbegin(), waiting.cend());
    // A term still waits while the item it adds is open (and is itself a
    // subtotal item, SubtotalCal of the term).
    const auto ready = [&](int id) {
        // An item that adds itself, or two that add each other, never become ready and end up in
        // unresolved.
        for (const SumTerm& t : sums.value(id))
            if (t.subtotalCal && open.contains(t.sumItemID))
                return false;
        return true;
    };
    // Bounds the single turns, not whole rounds, so circular formulas cannot loop forever: with 3
    // items the loop stops after at most 31 turns.
    const int limit = 10 * int(items.size());
    int pos = 0;
    for (int u = 0; !waiting.isEmpty() && u <= limit; ++u) {
        if (pos >= waiting.size())
            pos = 0;
        const int id = waiting[pos];
        if (!ready(id)) {
            ++pos;
            continue;
        }
        // The first pass inserted this id, and the loop below only reads the hash, so the
        // reference stays valid. Subtotal terms add to the amounts already there.
        QList<Decimal>& values = r.values[id];
        // Terms on a column outside 1 to n are skipped, and a summed item missing from the results
        // counts as zeros.
        for (const SumTerm& t : sums.value(id))
            if (t.column >= 1 && t.column <= n)
                Add(values[t.column - 1], t.sumType, r.values.value(t.sumItemID, QList<Decimal>(n)).value(t.column - 1));
        open.remove(id);
        // The next waiting item moves into this position, so pos stays put; past the end it wraps
        // to 0 on the next turn.
        waiting.removeAt(pos);
    }
    // Items left here hold only their first-pass amounts, with no subtotal term added.
    r.unresolved = waiting;
    return r;
}

} // namespace StatementEval
