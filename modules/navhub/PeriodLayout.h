#pragma once
// The posting-period layout of an account set as plain rows: fifty fiscal
// years of 12 or 13 periods, ordered by year and number, every PostingTo
// the day before the next period's PostingFrom. The period dialog
// (TPeriodsMForm) runs these rules on a copy of its dataset's rows; they
// touch no widget and no server.

#include <QDate>
#include <QString>
#include <vector>

namespace PeriodLayout {

constexpr int YearCount = 50;
constexpr int MinFirstYear = 1900;
constexpr int MaxFirstYear = 9950;   // the fiftieth year stays a four-digit year

struct PeriodRow {
    int periodId = 0;
    int year = 0;
    int no = 0;
    QString code;
    QString name;
    QString active = QStringLiteral("Y");
    QString locked = QStringLiteral("N");
    QDate from;
    QDate to;
    bool glPost = false;
    bool cashierPost = false;
    bool invPost = false;
};
using Rows = std::vector<PeriodRow>;

// "2024-01" / "2024年第1期"; a 13th period "2024-13" / "2024年第13期".
QString PeriodCode(int year, int no);
QString PeriodName(int year, int no);

// Fifty years from firstYear, twelve calendar months each, every period
// active; PeriodID year × 100 + number.
Rows NewTable(int firstYear);

// Period 12 of every year gives its last day to a new period 13.
void SplitThirteenth(Rows& rows);
// Every period 13 goes; period 12 takes its end.
void JoinThirteenth(Rows& rows);

// The date moved by years, month ends kept at month end (29 February ↔
// 28 February), other days kept as far as the month allows.
QDate ShiftDateByYears(const QDate& date, int years);
// Moves every period by years (dates, year, code, name); PeriodID stays.
void ShiftYears(Rows& rows, int years);

// The start of the period after one that starts on from: one month on, on
// day (the month's last day when anchored or when day is past it).
QDate NextPeriodStart(const QDate& from, int day, bool anchored);

// Why a new start of rows[index] is refused: empty when it is accepted.
QString StartRefusal(const Rows& rows, int index, const QDate& start);
// Gives rows[index] the start and lays out every later period from it:
// the rest of its year one month apart, every later year after the
// pattern of that year, the ends the day before the next start.
void RecalcPeriodStarts(Rows& rows, int index, const QDate& start, bool thirteen);

// The ends rebuilt from the starts; the last period ends the day before
// nextStart.
void RebuildEnds(Rows& rows, const QDate& nextStart);

} // namespace PeriodLayout
