/*
 * Turns a list of account rows into a report by reading closings, account openings and grouped
 * journal sums into hashes keyed by account and currency, then combining them per row in memory.
 * FillReportFigures first fixes an opening point for each row, derives from those points how far
 * back each journal must be read, and only then reads the sums and writes the figures.
 * AppendCurrencyTotals adds up finished figures, so it has to run afterwards; it rebuilds the
 * whole dataset with the total rows in place. Both write through Writable, because the report's
 * fields may be read-only.
 */
#include "modules/cashbank/AcctDayReport.h"
#include "modules/cashbank/LineFields.h"

#include "framework/QXDllExport.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QHash>

#include <array>
#include <vector>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace cashbank {

namespace {

// The ten figures of a row, in this order.
constexpr std::array<const char*, 10> FigureNames{"YesterdayBalance", "YesterdayBalanceFC", "TodayDebit", "TodayDebitFC",
                                                  "TodayCredit",      "TodayCreditFC",      "TodayBalance", "TodayBalanceFC",
                                                  "DebitRecord",      "CreditRecord"};
// Indexes both FigureNames and Figures, so the order has to match the names above. FigureCount
// stays last because it sizes the array and bounds the loops.
enum Figure { Before, BeforeFC, Debit, DebitFC, Credit, CreditFC, After, AfterFC, DebitCount, CreditCount, FigureCount };

using Figures = std::array<Decimal, FigureCount>;

// The separator keeps the two codes apart: without it account "10" with currency "1A" and account
// "101" with currency "A" would share the key "101A".
QString Key(const QString& acct, const QString& curr)
{
    return acct + u'\x1f' + curr;
}

// Movements of one account, currency and line period.
struct PeriodSums {
    int period = 0;
    // The counts are decimals as well, so they pass through the same Figures array and the same
    // write loop as the amounts.
    Decimal debit, credit, debitFC, creditFC, debitCount, creditCount;
};
using SumMap = QHash<QString, std::vector<PeriodSums>>;

// Returns the dataset it was given; the caller keeps owning it.
ClientDataSet& Open(ClientDataSet& q, const QString& provider, const QString& command)
{
    q.Close();
    q.SetRemoteServer(QXDllExport::ShellConnection);
    q.SetProviderName(provider);
    q.SetCommandText(command);
    q.Open();
    return q;
}

// condition has to be a complete WHERE clause, since the group clause is appended to it. A key
// usually holds several entries, one per line period, because which periods count is decided later
// for each row by Total.
SumMap ReadSums(const QString& provider, const QString& condition)
{
    SumMap sums;
    ClientDataSet q;
    Open(q, provider, condition + QStringLiteral(" GROUPWHERE 1=1 "));
    const Field& period = q.FieldByName(QStringLiteral("DocPeriodID"));
    for (q.First(); !q.Eof(); q.Next()) {
        if (period.IsNull())
            continue;   // a line without a period lies after no opening point
        PeriodSums s;
        s.period = period.AsInteger();
        s.debit = FieldAmount(q, "ItDebit");
        s.credit = FieldAmount(q, "ItCredit");
        s.debitFC = FieldAmount(q, "ItDebitFC");
        s.creditFC = FieldAmount(q, "ItCreditFC");
        s.debitCount = Decimal::FromInteger(FieldInt(q, "DebitRecord"));
        s.creditCount = Decimal::FromInteger(FieldInt(q, "CreditRecord"));
        sums[Key(FieldText(q, "AcctCode"), FieldText(q, "ItCur"))].push_back(s);
    }
    return sums;
}

// The opening point of a row: balances and the first period that counts.
struct Opening {
    // With the defaults (period 0, not inclusive) a row starts at 0 and counts every period from 1
    // up.
    Decimal balance, balanceFC;
    int period = 0;
    // True after an account opening, where the lines of the period itself still count; false after
    // a closing, whose balance already contains them.
    bool inclusive = false;
};

// The balance at the end of period, so only lines of later periods may be added to it.
struct Closing {
    Decimal balance, balanceFC;
    int period = 0;
};

// Holds the journal and the statement opening side by side, so one read of the account table
// serves either kind of side. from is invalid when the account has no start date.
struct Account {
    Decimal journal, journalFC, statement, statementFC;
    int beginPeriod = 0;
    QDate from;
};

// One journal's sums before the first day and within the days.
struct SideSums {
    SumMap before, within;
};

// Adds up the periods that count after the opening point. A closing of period 5 skips period 5 and
// starts at 6, while an account opening with BeginPeriod 5 already takes period 5. A null rows
// pointer, meaning no lines for the key, gives zeros.
PeriodSums Total(const std::vector<PeriodSums>* rows, const Opening& o)
{
    PeriodSums t;
    if (!rows)
        return t;
    for (const PeriodSums& s : *rows) {
        if (o.inclusive ? s.period < o.period : s.period <= o.period)
            continue;
        t.debit += s.debit;
        t.credit += s.credit;
        t.debitFC += s.debitFC;
        t.creditFC += s.creditFC;
        t.debitCount += s.debitCount;
        t.creditCount += s.creditCount;
    }
    return t;
}

Decimal FigureOf(const Variant& v)
{
    return v.IsEmpty() ? Decimal() : Decimal::FromVariant(v).Round(6);
}

// Runs fn with the fields writable, restoring their flags after.
template <typename Fn>
void Writable(ClientDataSet& data, Fn fn)
{
    // The flags are kept by field position, so fn must not add, remove or reorder fields.
    std::vector<bool> flags;
    for (int i = 0; i < data.FieldCount(); ++i) {
        flags.push_back(data.Fields(i).ReadOnly());
        data.Fields(i).SetReadOnly(false);
    }
    // The flags are put back on failure too, and the exception goes on to the caller.
    try {
        fn();
    } catch (...) {
        for (int i = 0; i < data.FieldCount(); ++i)
            data.Fields(i).SetReadOnly(flags[size_t(i)]);
        throw;
    }
    for (int i = 0; i < data.FieldCount(); ++i)
        data.Fields(i).SetReadOnly(flags[size_t(i)]);
}

} // namespace

// Both sides are the same object, so IsBank makes no difference here and one pair of sum requests
// serves all rows. The static spec is built on the first call and the reference stays valid
// afterwards.
const ReportSpec& BankJournalDayReport()
{
    static const ReportSide side{QStringLiteral("QX_TillAccountPost"), QStringLiteral("Balance"),
                                 QStringLiteral("QX_TreasuryJournalPeriodSum"), true, QStringLiteral("AcctDC")};
    static const ReportSpec spec{side, side, true};
    return spec;
}

// The balance field "BankBalance" is what makes FillReportFigures take the statement opening of an
// account instead of the journal opening.
const ReportSpec& BankStatementDayReport()
{
    static const ReportSide side{QStringLiteral("QX_TillWasteBookPost"), QStringLiteral("BankBalance"),
                                 QStringLiteral("QX_TreasuryRecordPeriodSum"), true, QStringLiteral("BalanceDC")};
    static const ReportSpec spec{side, side, true};
    return spec;
}

// The two sides share the closings provider, so closings are read once, but each has its own sum
// provider and its own rule for opening items.
const ReportSpec& FundsPositionReport()
{
    static const ReportSpec spec{
        {QStringLiteral("QX_TillAccountPost"), QStringLiteral("Balance"), QStringLiteral("QX_TreasuryJournalPeriodSum"), true,
         QStringLiteral("AcctDC")},
        {QStringLiteral("QX_TillAccountPost"), QStringLiteral("Balance"), QStringLiteral("QX_TillJournalPeriodSum"), false,
         QStringLiteral("AcctDC")},
        false};
    return spec;
}

// Works in passes over the whole list, so the number of requests depends on the distinct providers
// and not on the number of accounts. An inactive or empty dataset is left as it is and nothing is
// requested.
void FillReportFigures(ClientDataSet& data, const ReportSpec& spec, const QDate& first, const QDate& last)
{
    if (!data.Active() || data.IsEmpty())
        return;
    const int isBank = data.FieldByName(QStringLiteral("IsBank")).Index();
    const int acctCode = data.FieldByName(QStringLiteral("AcctCode")).Index();
    const int currCode = data.FieldByName(QStringLiteral("CurrCode")).Index();
    // A row whose IsBank is empty counts as a non-bank row.
    const auto sideOf = [&](int row) -> const ReportSide& {
        const Variant v = data.ValueAt(row, isBank);
        return !v.IsEmpty() && v.ToBool() ? spec.bank : spec.other;
    };
    const int rows = data.RecordCount();

    // The closings of each side's provider before the first day (the latest
    // period first) and the account rows.
    QHash<QString, QHash<QString, Closing>> closings;
    for (int row = 0; row < rows; ++row) {
        const ReportSide& side = sideOf(row);
        if (closings.contains(side.closingsProvider))
            continue;
        // Creates the entry even if the provider returns no closings, so the next row of the same
        // side does not ask again.
        QHash<QString, Closing>& map = closings[side.closingsProvider];
        ClientDataSet q;
        Open(q, side.closingsProvider,
             QStringLiteral("WHERE PostingTo < ") + IsoDateText(first) + QStringLiteral(" AND CashierPost = 1 ORDER BY PeriodID DESC"));
        for (q.First(); !q.Eof(); q.Next()) {
            const QString key = Key(FieldText(q, "AcctCode"), FieldText(q, "CurrCode"));
            // Rows arrive with the highest period first, so the first one met for a key wins: of
            // closings 7, 6 and 5 only 7 is kept.
            if (!map.contains(key))
                map.insert(key, Closing{FieldAmount(q, "Balance"), FieldAmount(q, "BalanceFC"), FieldInt(q, "PeriodID")});
        }
    }
    QHash<QString, Account> accounts;
    {
        ClientDataSet q;
        Open(q, QStringLiteral("QX_TillAccount"), QStringLiteral("WHERE 1=1"));
        for (q.First(); !q.Eof(); q.Next()) {
            const QString key = Key(FieldText(q, "AcctCode"), FieldText(q, "CurrCode"));
            if (accounts.contains(key))
                continue;
            // A dataset without this field, or a NULL in it, gives an invalid date, and the
            // account then counts as not started.
            const Field* from = q.FindField(QStringLiteral("PostingFrom"));
            accounts.insert(key, Account{FieldAmount(q, "Balance"), FieldAmount(q, "BalanceFC"), FieldAmount(q, "BankBalance"),
                                         FieldAmount(q, "BankBalanceFC"), FieldInt(q, "BeginPeriod"),
                                         from && !from->IsNull() ? from->AsDateTime().Date() : QDate()});
        }
    }

    // Each row's opening point.
    std::vector<QString> keys;
    std::vector<Opening> openings;
    keys.reserve(size_t(rows));
    openings.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        const ReportSide& side = sideOf(row);
        const QString key =
            Key(data.ValueAt(row, acctCode).ToString().trimmed(), data.ValueAt(row, currCode).ToString().trimmed());
        Opening o;
        const QHash<QString, Closing>& map = closings[side.closingsProvider];
        // A closing takes precedence over the account's own opening, because its balance already
        // contains that opening and the lines up to its period.
        if (const auto c = map.constFind(key); c != map.constEnd()) {
            o = Opening{c->balance, c->balanceFC, c->period, false};
        } else if (const auto a = accounts.constFind(key); a != accounts.constEnd()) {
            // Compared with the last day, not the first: an account starting on the 15th of a
            // range from the 1st to the 31st still brings its opening balance, which then shows in
            // the balance before the range.
            const bool started = a->from.isValid() && a->from <= last;
            if (started || !spec.openOnlyWhenStarted) {
                o.period = a->beginPeriod;
                o.inclusive = true;
                if (started) {
                    const bool statement = side.balanceField == u"BankBalance";
                    o.balance = statement ? a->statement : a->journal;
                    o.balanceFC = statement ? a->statementFC : a->journalFC;
                }
            }
        }
        keys.push_back(key);
        openings.push_back(o);
    }

    // The sums of each journal, from the first period any of its rows
    // counts (periods below it count for none of them): a closing period
    // of every account leaves the closed periods' lines unread.
    const auto sumKeyOf = [](const ReportSide& side) {
        // The suffix separates two sides that use the same provider but treat opening items
        // differently, since their sums differ.
        return side.sumProvider + (side.skipOpeningItems ? u'+' : u'-');
    };
    QHash<QString, int> fromPeriod;
    for (int row = 0; row < rows; ++row) {
        const Opening& o = openings[size_t(row)];
        // The first period that counts for this row: 6 after a closing of period 5, but 5 for an
        // opening that begins in period 5. The smallest value over all rows of a journal becomes
        // its lower bound.
        const int counted = o.inclusive ? o.period : o.period + 1;
        const QString sumKey = sumKeyOf(sideOf(row));
        const auto it = fromPeriod.find(sumKey);
        if (it == fromPeriod.end())
            fromPeriod.insert(sumKey, counted);
        else
            *it = std::min(*it, counted);
    }
    QHash<QString, SideSums> sums;
    for (int row = 0; row < rows; ++row) {
        const ReportSide& side = sideOf(row);
        const QString sumKey = sumKeyOf(side);
        if (sums.contains(sumKey))
            continue;
        QString items = side.skipOpeningItems ? QStringLiteral(" AND (InitTag = 0 OR InitTag IS NULL)") : QString();
        // The bound only shortens the read; Total applies each row's own limit again. If one row
        // counts from 6 and another from 3, periods from 3 on are read and Total drops 3 to 5 for
        // the first row.
        if (const int from = fromPeriod.value(sumKey); from > 1)
            items += QStringLiteral(" AND DocPeriodID >= %1").arg(from);
        SideSums& s = sums[sumKey];
        // The two date ranges meet at the first day without overlapping, so no line is counted in
        // both.
        s.before = ReadSums(side.sumProvider, QStringLiteral("WHERE DocDate < ") + IsoDateText(first) + items);
        s.within = ReadSums(side.sumProvider, QStringLiteral("WHERE (DocDate >= ") + IsoDateText(first) +
                                                  QStringLiteral(" AND DocDate <= ") + IsoDateText(last) + u')' + items);
    }

    // Same order as FigureNames, so values[i] and f[i] below belong to the same field.
    QList<Field*> fields;
    for (const char* name : FigureNames)
        fields << &data.FieldByName(QLatin1String(name));
    std::vector<int> directions;
    for (int row = 0; row < rows; ++row) {
        // A missing direction field or an empty value is treated like a credit account; only "D"
        // gives +1.
        const Field* f = data.FindField(sideOf(row).directionField);
        const Variant dc = f ? data.ValueAt(row, f->Index()) : Variant();
        directions.push_back(!dc.IsEmpty() && dc.ToString().trimmed() == u"D" ? 1 : -1);
    }
    Writable(data, [&] {
        data.SetFieldsInRows(fields, [&](int row, QList<Variant>& values) {
            const QString& key = keys[size_t(row)];
            const Opening& o = openings[size_t(row)];
            const SideSums& s = sums[sumKeyOf(sideOf(row))];
            const auto rowsOf = [&key](const SumMap& map) {
                const auto it = map.constFind(key);
                return it == map.constEnd() ? nullptr : &*it;
            };
            const PeriodSums before = Total(rowsOf(s.before), o);
            const PeriodSums within = Total(rowsOf(s.within), o);
            const Decimal sign = Decimal::FromInteger(directions[size_t(row)]);
            Figures f;
            // With an opening of 100 and earlier debits of 50 and credits of 20, a "D" row gets
            // 130 and any other row 70.
            f[Before] = (before.debit - before.credit) * sign + o.balance;
            f[BeforeFC] = (before.debitFC - before.creditFC) * sign + o.balanceFC;
            f[Debit] = within.debit;
            f[DebitFC] = within.debitFC;
            f[Credit] = within.credit;
            f[CreditFC] = within.creditFC;
            f[DebitCount] = within.debitCount;
            f[CreditCount] = within.creditCount;
            // Continues from the balance before the range: from 130, debits of 30 and credits of
            // 10 lead to 150 on a "D" row; from 70 they lead to 50 on a credit row.
            f[After] = f[Before] + (within.debit - within.credit) * sign;
            f[AfterFC] = f[BeforeFC] + (within.debitFC - within.creditFC) * sign;
            for (int i = 0; i < FigureCount; ++i)
                values[i] = AmountValue(fields[i], f[size_t(i)]);
            return true;
        });
    });
    data.MergeChangeLog();
}

void BlankZeroFigures(ClientDataSet& data)
{
    for (const char* name : FigureNames) {
        Field& f = data.FieldByName(QLatin1String(name));
        // The comparison is made on the value rounded to six places; fields that are already NULL
        // are not touched.
        if (!f.IsNull() && FigureOf(f.Value()).IsZero()) {
            const bool readOnly = f.ReadOnly();
            f.SetReadOnly(false);
            f.Clear();
            f.SetReadOnly(readOnly);
        }
    }
}

// A group ends where the currency differs from the row before, so the rows have to be ordered by
// currency; otherwise one currency would get several subtotals.
void AppendCurrencyTotals(ClientDataSet& data, const QString& localFormat)
{
    if (!data.Active() || data.IsEmpty())
        return;
    const auto index = [&](const char* name) { return data.FieldByName(QLatin1String(name)).Index(); };
    std::array<int, FigureCount> figure{};
    for (int i = 0; i < FigureCount; ++i)
        figure[size_t(i)] = index(FigureNames[size_t(i)]);
    const int key = index("CAccountID"), acctCode = index("AcctCode"), acctName = index("AcctName"),
              fullName = index("FullName"), currCode = index("CurrCode"), currName = index("CurrName"),
              formatStr = index("FormatStr");
    const int fieldCount = data.FieldCount();

    std::vector<platform::VariantArray> rows;
    const int count = data.RecordCount();
    for (int row = 0; row < count; ++row) {
        // All rows are copied out first, because the dataset is emptied before the new list is
        // written back.
        platform::VariantArray values(fieldCount);
        for (int i = 0; i < fieldCount; ++i)
            values[i] = data.ValueAt(row, i);
        rows.push_back(std::move(values));
    }
    std::vector<platform::VariantArray> out;
    Figures group{}, grand{};
    // The key depends on the size of out at the moment of the call, so each total row has to be
    // pushed before the next one is built, or two would share a key. After three account rows the
    // first subtotal gets -4.
    const auto totalRow = [&](const QString& caption) {
        platform::VariantArray values;
        values.reserve(fieldCount);
        const Variant text(caption);
        for (int i = 0; i < fieldCount; ++i)
            values.append(i == key ? Variant(-int(out.size()) - 1)
                                   : i == acctName || i == fullName ? text : Variant::Null());
        return values;
    };
    const auto putFigures = [&](platform::VariantArray& values, const Figures& f) {
        for (int i = 0; i < FigureCount; ++i)
            values[figure[size_t(i)]] = AmountValue(&data.Fields(figure[size_t(i)]), f[size_t(i)]);
    };
    // Takes the currency columns from the last row of the group and leaves the group's sums
    // standing; addGrand clears them.
    const auto closeGroup = [&](const platform::VariantArray& last) {
        platform::VariantArray sub = totalRow(QStringLiteral("小计"));
        sub[currCode] = last[currCode];
        sub[currName] = last[currName];
        sub[formatStr] = last[formatStr];
        putFigures(sub, group);
        out.push_back(std::move(sub));
    };
    // Only local amounts and counts go into the grand total, since foreign amounts of different
    // currencies cannot be added. It resets group, so it has to follow closeGroup.
    const auto addGrand = [&] {
        for (Figure f : {Debit, Credit, DebitCount, CreditCount, After, Before})
            grand[f] += group[f];
        group = Figures{};
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        const platform::VariantArray& values = rows[r];
        // The finished group is closed before the current row is added. With EUR, EUR, USD the
        // third row first triggers the EUR subtotal and then starts the USD sums.
        if (r > 0 && values[currCode].ToString() != rows[r - 1][currCode].ToString()) {
            closeGroup(rows[r - 1]);
            addGrand();
        }
        for (int i = 0; i < FigureCount; ++i)
            group[size_t(i)] += FigureOf(values[figure[size_t(i)]]);
        out.push_back(values);
    }
    // The last group has no following row to close it. It gets its subtotal only if its last row
    // has an account code, but its sums enter the grand total either way.
    if (!rows.back()[acctCode].IsEmpty() && !rows.back()[acctCode].ToString().isEmpty())
        closeGroup(rows.back());
    addGrand();
    platform::VariantArray total = totalRow(QStringLiteral("总计"));
    total[currName] = Variant(QStringLiteral("本位币"));
    total[formatStr] = Variant(localFormat);
    Figures g{};
    // The local figure fills both columns: 700 and 50 in local money show as 750 in the local and
    // in the currency column.
    g[Debit] = g[DebitFC] = grand[Debit];
    g[Credit] = g[CreditFC] = grand[Credit];
    g[DebitCount] = grand[DebitCount];
    g[CreditCount] = grand[CreditCount];
    g[After] = g[AfterFC] = grand[After];
    g[Before] = g[BeforeFC] = grand[Before];
    putFigures(total, g);
    out.push_back(std::move(total));

    data.DisableControls();
    try {
        Writable(data, [&] {
            data.EmptyDataSet();
            for (const platform::VariantArray& values : out)
                data.AppendRecord(values);
        });
    } catch (...) {
        data.EnableControls();
        throw;
    }
    data.MergeChangeLog();
    // Moves to the first row while the controls are still disabled, so they come back showing the
    // top of the list.
    data.First();
    data.EnableControls();
}

} // namespace cashbank
