#pragma once
// The detailed ledger's client pass: turns the voucher lines of one account
// (as the list provider delivers them, in period, date and voucher order)
// into the ledger: the opening row, the running balance of every line, the
// daily, period and year-to-date totals, and the unit prices.
//
// Pure over its inputs: the list dataset, the opening figures read from the
// server and the posting periods of the range. Every sum and running
// balance is an exact decimal; rates and prices are rounded once, half away
// from zero. Unit prices are prices in the line's currency: amount ÷
// quantity ÷ rate, as voucher lines keep them.

#include "ledger/GLDetailedBatches.h"
#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <vector>

namespace platform {
class ClientDataSet;
}

namespace GLDetailedPass {

// Texts of the rows the pass adds (column ItExExplanation).
QString YearOpeningText();   // "年初余额"
QString OpeningText();       // "期初余额"
QString DayTotalText();      // "本日合计"
QString PeriodTotalText();   // "本期合计"
QString YearTotalText();     // "本年累计"

// One posting period of the range.
struct Period {
    int id = 0;
    int year = 0;
    int no = 0;
    QString name;
    platform::DateTime from;
    platform::DateTime to;
};
// The rows of a period list (PeriodID, Year, No, PeriodName, PostingFrom,
// PostingTo) in their order.
QList<Period> ReadPeriods(platform::ClientDataSet& periods);

// The opening figures: the balance before the range (debit minus credit)
// and the fiscal year's movement before the range, as the opening batch
// gives them.
using Figures = GLDetailedBatches::Opening;

// What the pass needs of the conditions and the book currency.
struct Book {
    QString direction;          // the account's balance side: "D" debit, else credit
    QString currMode;           // the condition's CurrCode ("ALLCUR", "ALLCUR_A" or a currency)
    QString currCode;           // book currency
    platform::Decimal fixRate;  // its fixed rate (FixPrcnt)
    int priceDigits = 2;        // its price decimals (DeciDigit)
    QString formatStr;          // its display format
    int rateDigits = 6;         // rate decimals of the account set ("RATES")
    QString umName;             // the account's unit
    QString acctName, acctCode; // the account's full name and code
    bool offsetting = false;    // lines of the offsetting accounts: their sides are turned
    bool showDaySum = false;    // keep the daily totals
    int beginPeriodId = 0;
    int printGroup = 1;         // PrintGroup of every row
    bool entryIsGroup = false;  // DocEntry of every row printGroup too (a group of a batch print)
};

// The direction shown for a row's balance (ItBalance, signed on the
// account's own side): "平" for an empty balance; else, for a debit
// account ("D"), "借" at or above zero and "贷" below, the reverse for a
// credit account ("C"); with any other direction ownText.
QString DirectionText(const platform::Variant& balance, const QString& direction, const QString& ownText = QString());

// Builds the ledger in list. Returns false and leaves the list as it was
// when the period list is empty (no posting period in the range) or has no
// begin period. On success the list stands on its first row and its change
// log is merged, so the added rows are part of its data.
bool Run(platform::ClientDataSet& list, const QList<Period>& periods, const Figures& opening, const Book& book);

// One ledger of a batch: Run's arguments and what it threw.
struct Job {
    platform::ClientDataSet* list = nullptr;
    const Figures* opening = nullptr;
    Book book;
    std::exception_ptr failure;
    // Run on the pass's thread right after a pass that went through (it
    // may read list; what it throws is kept in failure too).
    std::function<void()> after;
};
// Run of every job over the same periods, the jobs spread over up to four
// threads (the calling thread among them; one thread for fewer than two
// jobs or rows below a few thousand). Each job's list must be a dataset
// of its own, without listeners or clones (its rows' blocks may be shared
// with other lists: the pass only reads them and writes new ones). A job
// that throws keeps its exception in failure; the others run on.
void RunAll(std::vector<Job>& jobs, const QList<Period>& periods);

} // namespace GLDetailedPass
