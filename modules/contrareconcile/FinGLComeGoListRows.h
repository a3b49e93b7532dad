#pragma once
// The current-account statement's rows: turns the voucher lines of one
// account and check item (as QX_FinGLComeGoList delivers them, in period,
// date, tax date, voucher and line order) into the statement: the opening
// row, the running balance of every line, the day, period and year-to-date
// totals, and the side of every row's balance.
//
// Build is pure over plain values; Apply reads the lines from the list
// dataset, builds and writes the rows back. Every sum and running balance
// is an exact decimal, signed on the account's own side: after each row it
// is the opening plus that row's and every earlier line's debit minus
// credit (credit minus debit for a credit account).

#include "ledger/GLDetailedBatches.h"
#include "platform/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

#include <vector>

namespace platform {
class ClientDataSet;
}

namespace ComeGoStatementRows {

using platform::Decimal;

// The opening figures (row 0, 3 and 4 of #TAcctCBalance; found false when
// the batch gave none, which counts as zero).
using Opening = GLDetailedBatches::Opening;

// Texts of the rows the statement adds (column ItExExplanation).
QString YearOpeningText();   // "年初余额"
QString OpeningText();       // "期初余额"
QString DayTotalText();      // "本日合计"
QString PeriodTotalText();   // "本期合计"
QString YearTotalText();     // "本年累计"

// Debit and credit in the system currency and the line currency.
struct Amounts {
    Decimal debit, credit, debitFC, creditFC;
    void Add(const Amounts& o);
};

struct Line {
    int periodId = 0;
    QDate date;
    Amounts m;
};

// One posting period of the range, in PeriodID order.
struct Period {
    int id = 0;
    int year = 0;
    int no = 0;
    QString name;
};

enum class Kind { YearOpening, Opening, Line, DayTotal, PeriodTotal, YearTotal };

struct Row {
    Kind kind = Kind::Line;
    int line = -1;          // the line's index (Kind::Line), else -1
    int periodId = 0;       // the line's period; the current period of an added row
    Amounts m;              // the line's amounts, a total's sums; none on the opening row
    Decimal balance;        // after the row, signed on the account's side
    Decimal balanceFC;
};

QString Label(Kind kind);

// "E" for a zero balance; else direction for a positive balance and the
// other side ("D" <-> "C") for a negative one.
QString Side(const Decimal& balance, const QString& direction);

// The statement's rows: the opening row first (its label by the first
// period's No), then the lines in their order with the totals after the
// last line of a day (showDaySum), of a period and of the year so far (a
// "本年累计" after every "本期合计"). A new period is one that differs
// from the line before, also on the same date. Year sums start at the
// opening's year figures and restart where a line's period lies in another
// year. Without lines: the opening, an empty "本期合计" and the year sums
// before the range. Empty when periods is empty.
std::vector<Row> Build(const std::vector<Line>& lines, const QList<Period>& periods, const Opening& opening,
                       bool debitSide, bool showDaySum);

// The rows of a period list (PeriodID, Year, No, PeriodName) in its order.
QList<Period> ReadPeriods(platform::ClientDataSet& periods);

// What Apply writes beside the figures.
struct Book {
    QString direction = QStringLiteral("D");  // the account's balance side
    bool showDaySum = false;
    bool allCurrencies = false;  // "ALLCUR", "ALLCUR_A": no rate on added rows
    QString currCode;            // the display currency (ItCur of added rows)
    int deciDigit = 2;
    QString formatStr;
    int rateDigits = 6;          // the account set's rate decimals (RATES)
};

// Builds the statement in list (fields of QX_FinGLComeGoList). Line rows
// get their balance (magnitude, empty when zero) and its side in AcctDC;
// the added rows go in before the line they precede, with a new GUID as
// RowID, ItNum 0 (day totals -1), their label, sums, balance and side, the
// display currency, the balance's rate (balance / balanceFC to rateDigits
// when both are non-zero and the statement is in one currency) and every
// Boolean false; zero amounts are empty. The change log is merged and the
// list stands on its first row. False, list unchanged, when periods is empty.
bool Apply(platform::ClientDataSet& list, const QList<Period>& periods, const Opening& opening, const Book& book);

} // namespace ComeGoStatementRows
