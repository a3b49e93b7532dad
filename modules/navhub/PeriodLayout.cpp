/*
 * Builds and edits a table of accounting periods held as rows ordered by year and number. The
 * start dates lead: the functions that shift years or move a start set the starts first and then
 * call RebuildEnds, which derives each end from the next start so that the rows meet without gaps.
 * StartRefusal changes nothing and is meant to be asked before RecalcPeriodStarts, which does not
 * test the order itself. A year has twelve periods, or thirteen after SplitThirteenth.
 */
#include "modules/navhub/PeriodLayout.h"

#include <algorithm>
#include <map>

namespace PeriodLayout {

namespace {

int LastDayOfFebruary(int year)
{
    return QDate::isLeapYear(year) ? 29 : 28;
}

// A date of the edited year's pattern moved to a later year: February's
// last day and the day before it keep their place from the month's end.
QDate MovePatternDate(const QDate& p, int years)
{
    // From 2023 to 2024, 28 February becomes the 29th and 27 February the 28th; back from 2024 to
    // 2025, the 28th becomes the 27th. Other months have the same length in every year, so their
    // day is kept.
    const int y = p.year() + years;
    if (p.month() == 2) {
        const int last = LastDayOfFebruary(p.year());
        if (p.day() == last)
            return QDate(y, 2, LastDayOfFebruary(y));
        if (p.day() == last - 1)
            return QDate(y, 2, LastDayOfFebruary(y) - 1);
        return QDate(y, 2, std::min(p.day(), LastDayOfFebruary(y)));
    }
    return QDate(y, p.month(), p.day());
}

PeriodRow NewRow(int year, int no, const QDate& from, const QDate& to)
{
    PeriodRow r;
    // Year and number share one integer, with two digits for the number: period 13 of 2024 gives
    // 202413.
    r.periodId = year * 100 + no;
    r.year = year;
    r.no = no;
    r.code = PeriodCode(year, no);
    r.name = PeriodName(year, no);
    r.from = from;
    r.to = to;
    return r;
}

// The start of a later year's period after the pattern, never on or before
// the start of the period before it (q).
QDate LaterStart(const QDate& pattern, int years, const QDate& q, bool anchored)
{
    if (pattern.isValid()) {
        const QDate t = MovePatternDate(pattern, years);
        if (t > q)
            return t;
    }
    // Used when the edited year has no such period, or when its moved date would not come after q;
    // the start then falls in the month after q.
    const QDate u = NextPeriodStart(q, q.day(), anchored);
    return u > q ? u : u.addDays(1);
}

} // namespace

QString PeriodCode(int year, int no)
{
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(no, 2, 10, QLatin1Char('0'));
}

QString PeriodName(int year, int no)
{
    return QString::number(year) + QStringLiteral("年第") + QString::number(no) + QStringLiteral("期");
}

Rows NewTable(int firstYear)
{
    Rows rows;
    rows.reserve(YearCount * 12);
    for (int y = firstYear; y < firstYear + YearCount; ++y)
        for (int n = 1; n <= 12; ++n) {
            const QDate from(y, n, 1);
            // One month on and one day back gives the month's last day, whatever its length.
            rows.push_back(NewRow(y, n, from, from.addMonths(1).addDays(-1)));
        }
    return rows;
}

// Takes the last day of period 12 as a one-day period 13: with an end of 31 December, period 12
// ends on the 30th and period 13 is the 31st alone. Years that already have a period 13 are left
// as they are, so a second call changes nothing.
void SplitThirteenth(Rows& rows)
{
    Rows out;
    out.reserve(rows.size() + YearCount);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out.push_back(rows[i]);
        const PeriodRow& r = rows[i];
        const bool hasThirteenth = i + 1 < rows.size() && rows[i + 1].year == r.year && rows[i + 1].no == 13;
        if (r.no != 12 || hasThirteenth)
            continue;
        // r refers to the source row, not the copy in out, so shortening the copy leaves this date
        // intact.
        const QDate d = r.to;
        out.back().to = d.addDays(-1);
        out.push_back(NewRow(r.year, 13, d, d));
    }
    rows = std::move(out);
}

void JoinThirteenth(Rows& rows)
{
    Rows out;
    out.reserve(rows.size());
    for (const PeriodRow& r : rows) {
        if (r.no == 13) {
            // The previous row of the same year takes over the end of period 13, which undoes the
            // split.
            if (!out.empty() && out.back().year == r.year)
                out.back().to = r.to;
            continue;
        }
        out.push_back(r);
    }
    rows = std::move(out);
}

QDate ShiftDateByYears(const QDate& date, int years)
{
    const int y = date.year() + years;
    const int last = date.daysInMonth();
    const int newLast = QDate(y, date.month(), 1).daysInMonth();
    int day = date.day();
    // A month's last day stays the last day. A day that would reach or pass the new end keeps its
    // distance from it: 28 February 2024 moves to 27 February 2025. Otherwise the number is kept,
    // so 27 February 2023 stays the 27th in 2024, unlike in MovePatternDate.
    if (day == last)
        day = newLast;
    else if (day >= newLast)
        day = newLast - (last - day);
    return QDate(y, date.month(), day);
}

void ShiftYears(Rows& rows, int years)
{
    if (rows.empty() || years == 0)
        return;
    // No row follows the last one, so its end is shifted on its own and passed on as the next
    // start, one day later.
    const QDate lastTo = ShiftDateByYears(rows.back().to, years);
    for (PeriodRow& r : rows) {
        r.year += years;
        r.from = ShiftDateByYears(r.from, years);
        r.code = PeriodCode(r.year, r.no);
        r.name = PeriodName(r.year, r.no);
    }
    RebuildEnds(rows, lastTo.addDays(1));
}

// Only the month of from counts; the day comes from the caller. A start on the 30th thus gives 29
// February 2024 and then 30 March, not 29 March. Anchored starts take each month's last day.
QDate NextPeriodStart(const QDate& from, int day, bool anchored)
{
    const QDate month = QDate(from.year(), from.month(), 1).addMonths(1);
    const int last = month.daysInMonth();
    return QDate(month.year(), month.month(), anchored ? last : std::min(day, last));
}

QString StartRefusal(const Rows& rows, int index, const QDate& start)
{
    if (index <= 0 || index >= int(rows.size()))
        return QString();
    // The comparison is strict, so a start equal to the previous period's start is refused too.
    // The first row has no predecessor and is never refused.
    if (rows[index - 1].from < start)
        return QString();
    const int no = rows[index].no;
    if (no == 1)
        return QStringLiteral("第1期开始日期不能早于上一年最后一期开始日期!");
    return QStringLiteral("第") + QString::number(no) + QStringLiteral("期开始日期不能早于第") +
           QString::number(no - 1) + QStringLiteral("期开始日期!");
}

void RecalcPeriodStarts(Rows& rows, int index, const QDate& start, bool thirteen)
{
    if (index < 0 || index >= int(rows.size()))
        return;
    const int n = int(rows.size());
    const int editedYear = rows[index].year;
    const int day = start.day();
    // A start on a month's last day is anchored: after 30 April comes 31 May, not 30 May.
    const bool anchored = day == start.daysInMonth();
    rows[index].from = start;

    int i = index + 1;
    for (; i < n && rows[i].year == editedYear; ++i) {
        QDate s = NextPeriodStart(rows[i - 1].from, day, anchored);
        // Period 13 starts one day before the next month's start: when period 12 starts on 1
        // December, that is 31 December rather than 1 January.
        if (thirteen && rows[i].no == 13)
            s = s.addDays(-1);
        rows[i].from = s;
    }

    // The pattern holds all starts of the edited year, including those before the edited row, and
    // later years repeat it. Earlier years keep their starts.
    std::map<int, QDate> pattern;
    for (const PeriodRow& r : rows)
        if (r.year == editedYear)
            pattern[r.no] = r.from;
    QDate q = rows[i - 1].from;
    const auto patternOf = [&](int no) {
        const auto it = pattern.find(no);
        return it == pattern.end() ? QDate() : it->second;
    };
    for (; i < n; ++i) {
        const int years = rows[i].year - editedYear;
        const QDate p = patternOf(rows[i].no);
        rows[i].from = LaterStart(p, years, q, anchored);
        q = rows[i].from;
    }
    // The start of the year after the table fixes the last row's end. With 2024 edited and 2026
    // the last year, period 1 is moved three years, and the table ends the day before it.
    const QDate following = LaterStart(patternOf(1), rows.back().year + 1 - editedYear, q, anchored);
    RebuildEnds(rows, following);
}

// Needs ascending starts, as an end is the day before the next start. Periods starting on 1 and 31
// December leave the first ending on the 30th.
void RebuildEnds(Rows& rows, const QDate& nextStart)
{
    if (rows.empty())
        return;
    rows.back().to = nextStart.addDays(-1);
    for (int i = int(rows.size()) - 2; i >= 0; --i)
        rows[i].to = rows[i + 1].from.addDays(-1);
}

} // namespace PeriodLayout
