/*
 * Computes the statement from plain values and merges it into the list dataset. Apply copies the
 * delivered lines out, lets Build run the balances and totals over them, then writes back in two
 * passes: first balances and sides onto the existing lines, then the added rows between them.
 * Row::line links the two halves, so the dataset must keep its delivered order until the first
 * pass is done. Balances stay signed throughout the calculation and are split into magnitude and
 * side only when written.
 */
#include "modules/contrareconcile/FinGLComeGoListRows.h"

#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QHash>
#include <QUuid>

#include <array>

namespace ComeGoStatementRows {

using platform::ClientDataSet;
using platform::Field;
using platform::FieldType;
using platform::Variant;
using platform::VariantArray;

QString YearOpeningText() { return QStringLiteral("年初余额"); }
QString OpeningText() { return QStringLiteral("期初余额"); }
QString DayTotalText() { return QStringLiteral("本日合计"); }
QString PeriodTotalText() { return QStringLiteral("本期合计"); }
QString YearTotalText() { return QStringLiteral("本年累计"); }

void Amounts::Add(const Amounts& o)
{
    debit += o.debit;
    credit += o.credit;
    debitFC += o.debitFC;
    creditFC += o.creditFC;
}

QString Label(Kind kind)
{
    switch (kind) {
    case Kind::YearOpening:
        return YearOpeningText();
    case Kind::Opening:
        return OpeningText();
    case Kind::DayTotal:
        return DayTotalText();
    case Kind::PeriodTotal:
        return PeriodTotalText();
    case Kind::YearTotal:
        return YearTotalText();
    // A line keeps its own explanation, so it has no label here.
    case Kind::Line:
        break;
    }
    return QString();
}

QString Side(const Decimal& balance, const QString& direction)
{
    if (balance.IsZero())
        return QStringLiteral("E");
    if (balance.Sign() > 0)
        return direction;
    // For direction "C", a balance of -50 gives "D"; the amount itself is written elsewhere as 50.
    return direction == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
}

std::vector<Row> Build(const std::vector<Line>& lines, const QList<Period>& periods, const Opening& opening,
                       bool debitSide, bool showDaySum)
{
    std::vector<Row> out;
    if (periods.isEmpty())
        return out;
    QHash<int, int> yearOf;
    for (const Period& p : periods)
        yearOf.insert(p.id, p.year);

    Decimal bal, balFC;
    Amounts day, period, year;
    if (opening.found) {
        bal = opening.value;
        balFC = opening.valueFC;
        year = {opening.yearDebit, opening.yearCredit, opening.yearDebitFC, opening.yearCreditFC};
    }
    // The opening figures come as debit minus credit. A credit account flips them once here, so an
    // opening of -300 runs on as 300. The year sums are plain debits and credits and need no flip.
    if (!debitSide) {
        bal = -bal;
        balFC = -balFC;
    }
    const Period& begin = periods.first();
    int curPeriod = begin.id;
    int curYear = begin.year;
    QDate curDay;
    out.reserve(lines.size() + 2 * size_t(periods.size()) + 8);
    // Captures by reference: each added row takes the balance and the period current at the call.
    // Totals must therefore be added before curPeriod moves on.
    auto add = [&](Kind kind, const Amounts& m) { out.push_back({kind, -1, curPeriod, m, bal, balFC}); };

    add(begin.no == 1 ? Kind::YearOpening : Kind::Opening, Amounts{});
    if (lines.empty()) {
        add(Kind::PeriodTotal, Amounts{});
        add(Kind::YearTotal, year);
        return out;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // A period id that is not in the list counts as the current year, so it does not restart
        // the year sums.
        const int lineYear = yearOf.value(l.periodId, curYear);
        // The first line closes nothing. It may lie in a later period than the range's first, and
        // then no totals are made for the skipped periods; if it lies in another year, the
        // opening's year figures are dropped.
        if (i == 0) {
            curPeriod = l.periodId;
            curDay = l.date;
            if (lineYear != curYear) {
                year = Amounts{};
                curYear = lineYear;
            }
        } else if (l.date != curDay || l.periodId != curPeriod) {
            // The day closes on a period change too, even on the same date, so the day total
            // always stands before the period total.
            if (showDaySum)
                add(Kind::DayTotal, day);
            day = Amounts{};
            if (l.periodId != curPeriod) {
                add(Kind::PeriodTotal, period);
                add(Kind::YearTotal, year);
                period = Amounts{};
                // Restarts only after the old year's total has been added. In a range from
                // December to January, the January totals start from zero while the running
                // balance carries on.
                if (lineYear != curYear) {
                    year = Amounts{};
                    curYear = lineYear;
                }
                curPeriod = l.periodId;
            }
            curDay = l.date;
        }
        day.Add(l.m);
        period.Add(l.m);
        year.Add(l.m);
        // For a debit account with an opening of 100, a debit of 50 gives 150 and a credit of 200
        // then gives -50, which is shown as 50 on side "C".
        if (debitSide) {
            bal += l.m.debit - l.m.credit;
            balFC += l.m.debitFC - l.m.creditFC;
        } else {
            bal += l.m.credit - l.m.debit;
            balFC += l.m.creditFC - l.m.debitFC;
        }
        out.push_back({Kind::Line, int(i), l.periodId, l.m, bal, balFC});
    }
    // Inside the loop, totals are added only when a following line differs, so the last day and
    // period are closed here.
    if (showDaySum)
        add(Kind::DayTotal, day);
    add(Kind::PeriodTotal, period);
    add(Kind::YearTotal, year);
    return out;
}

// Moves the dataset's cursor and leaves it at the end. An inactive dataset gives an empty list,
// for which Apply returns false; a missing column reads as 0 or as empty text.
QList<Period> ReadPeriods(ClientDataSet& periods)
{
    QList<Period> out;
    if (!periods.Active())
        return out;
    const Field* id = periods.FindField(QStringLiteral("PeriodID"));
    const Field* year = periods.FindField(QStringLiteral("Year"));
    const Field* no = periods.FindField(QStringLiteral("No"));
    const Field* name = periods.FindField(QStringLiteral("PeriodName"));
    for (periods.First(); !periods.Eof(); periods.Next()) {
        Period p;
        p.id = id ? id->AsInteger() : 0;
        p.year = year ? year->AsInteger() : 0;
        p.no = no ? no->AsInteger() : 0;
        p.name = name ? name->AsString() : QString();
        out.append(p);
    }
    return out;
}

namespace {

// The values index kNames and the fields array in Apply, so the order here and in kNames must stay
// the same.
enum Col {
    cRowID, cItNum, cItExExplanation, cItDebit, cItCredit, cItDebitFC, cItCreditFC, cItTotalFC, cAcctDC,
    cItBalance, cItBalanceFC, cExchRate, cItCur, cFormatStr, cDeciDigit, cPeriodID, cPeriodNo, cPeriodName,
    cDocDate, cCount
};
constexpr std::array<const char*, cCount> kNames = {
    "RowID", "ItNum", "ItExExplanation", "ItDebit", "ItCredit", "ItDebitFC", "ItCreditFC", "ItTotalFC", "AcctDC",
    "ItBalance", "ItBalanceFC", "ExchRate", "ItCur", "FormatStr", "DeciDigit", "PeriodID", "PeriodNo", "PeriodName",
    "DocDate",
};

Decimal Abs(const Decimal& d) { return d.Sign() < 0 ? -d : d; }

// A numeric value as the field keeps it: BCD as Currency, others as the
// nearest double; zero as null (an empty cell).
Variant Amount(const Field* f, const Decimal& d)
{
    if (d.IsZero())
        return Variant::Null();
    if (f && f->DataType() == FieldType::BCD)
        return Variant(d.ToCurrency());
    return d.ToVariant();
}

} // namespace

bool Apply(ClientDataSet& list, const QList<Period>& periods, const Opening& opening, const Book& book)
{
    if (periods.isEmpty())
        return false;
    list.CheckBrowseMode();
    // The statement's rows are the list's data, not changes to send.
    const bool logging = list.LogChanges();
    // Earlier changes are merged before logging goes off, so the log is empty while rows are
    // written. The guard below restores the former setting on every way out, exceptions included.
    list.MergeChangeLog();
    list.SetLogChanges(false);
    struct RestoreLog {
        ClientDataSet& list;
        bool on;
        ~RestoreLog() { list.SetLogChanges(on); }
    } restoreLog{list, logging};

    std::array<Field*, cCount> fields{};
    for (int c = 0; c < cCount; ++c) {
        fields[c] = list.FindField(QLatin1String(kNames[c]));
        if (fields[c])
            fields[c]->SetReadOnly(false);
    }
    // Columns are optional: a missing one reads as an empty Variant and is skipped when writing.
    auto index = [&](Col c) { return fields[c] ? fields[c]->Index() : -1; };
    auto at = [&](int row, Col c) { return index(c) >= 0 ? list.ValueAt(row, index(c)) : Variant(); };

    const int delivered = list.RecordCount();
    // A negative record count would become a huge size_t, hence the lower limit of 0.
    std::vector<Line> lines(size_t(std::max(delivered, 0)));
    for (int r = 0; r < delivered; ++r) {
        Line& l = lines[size_t(r)];
        l.periodId = at(r, cPeriodID).ToInt();
        l.date = at(r, cDocDate).ToDateTime().Date();
        l.m = {Decimal::FromVariant(at(r, cItDebit)), Decimal::FromVariant(at(r, cItCredit)),
               Decimal::FromVariant(at(r, cItDebitFC)), Decimal::FromVariant(at(r, cItCreditFC))};
    }
    const std::vector<Row> rows = Build(lines, periods, opening, book.direction == QLatin1String("D"), book.showDaySum);

    // The lines' balances and sides, in one pass.
    std::vector<const Row*> lineRows(lines.size(), nullptr);
    // Build returns one row per line once periods is non-empty, so no entry stays null for the
    // callback below.
    for (const Row& r : rows) {
        if (r.kind == Kind::Line)
            lineRows[size_t(r.line)] = &r;
    }
    if (delivered > 0) {
        QList<Field*> written;
        for (Col c : {cItBalance, cItBalanceFC, cAcctDC}) {
            if (fields[c])
                written.append(fields[c]);
        }
        if (!written.isEmpty()) {
            // The values must be filled in the order the fields were put into written; k skips the
            // missing ones in the same way.
            list.SetFieldsInRows(written, [&](int row, QList<Variant>& values) {
                const Row* r = lineRows[size_t(row)];
                int k = 0;
                if (fields[cItBalance])
                    values[k++] = Amount(fields[cItBalance], Abs(r->balance));
                if (fields[cItBalanceFC])
                    values[k++] = Amount(fields[cItBalanceFC], Abs(r->balanceFC));
                if (fields[cAcctDC])
                    values[k++] = Side(r->balance, book.direction);
                return true;
            });
        }
    }

    // Holds pointers into the caller's list, which must not change during the call.
    QHash<int, const Period*> periodById;
    for (const Period& p : periods)
        periodById.insert(p.id, &p);
    const int fieldCount = list.FieldCount();
    // Starting values for each added row: null, but false for Booleans.
    VariantArray blank(fieldCount);
    for (int i = 0; i < fieldCount; ++i) {
        if (list.Fields(i).DataType() == FieldType::Boolean)
            blank[i] = Variant(false);
    }

    // The added rows go in at once, each before the line that follows it.
    int inserted = 0;
    // Counts the delivered lines already passed, which is also the index of the line that an added
    // row must precede.
    int nextLine = 0;
    for (const Row& r : rows) {
        if (r.kind == Kind::Line) {
            nextLine = r.line + 1;
            continue;
        }
        VariantArray values = blank;
        auto set = [&](Col c, const Variant& v) {
            if (index(c) >= 0)
                values[index(c)] = v;
        };
        set(cRowID, QUuid::createUuid().toString());
        set(cItNum, r.kind == Kind::DayTotal ? -1 : 0);
        set(cItExExplanation, Label(r.kind));
        // The local sum decides for both currencies: where it is zero, the foreign cell of that
        // side stays empty too.
        const bool debit = !r.m.debit.IsZero(), credit = !r.m.credit.IsZero();
        set(cItDebit, debit ? Amount(fields[cItDebit], r.m.debit) : Variant::Null());
        set(cItDebitFC, debit ? Amount(fields[cItDebitFC], r.m.debitFC) : Variant::Null());
        set(cItCredit, credit ? Amount(fields[cItCredit], r.m.credit) : Variant::Null());
        set(cItCreditFC, credit ? Amount(fields[cItCreditFC], r.m.creditFC) : Variant::Null());
        set(cItBalance, Amount(fields[cItBalance], Abs(r.balance)));
        set(cItBalanceFC, Amount(fields[cItBalanceFC], Abs(r.balanceFC)));
        set(cAcctDC, Side(r.balance, book.direction));
        set(cItCur, book.currCode);
        set(cDeciDigit, book.deciDigit);
        set(cFormatStr, book.formatStr);
        // Both balances are signed, and a zero on either side writes no rate. A balance of 700
        // against 100 in foreign currency gives 7.
        if (!book.allCurrencies && !r.balance.IsZero() && !r.balanceFC.IsZero())
            set(cExchRate, Amount(fields[cExchRate], Decimal::Divide(r.balance, r.balanceFC, book.rateDigits)));
        set(cPeriodID, r.periodId);
        if (const Period* p = periodById.value(r.periodId)) {
            set(cPeriodNo, p->no);
            set(cPeriodName, p->name);
        }
        // With no line left to stand before, the row goes to the end; this also covers a list
        // delivered empty.
        if (nextLine >= delivered) {
            list.AppendRecord(values);
        } else {
            // Record numbers start at 1, and each row already inserted pushes the following lines
            // down by one. After the opening row and three lines, the next total goes in at 3 + 1
            // + 1 = 5, where the fourth line stands.
            list.SetRecNo(nextLine + inserted + 1);
            list.InsertRecord(values);
        }
        ++inserted;
    }
    list.First();
    list.MergeChangeLog();
    return true;
}

} // namespace ComeGoStatementRows
