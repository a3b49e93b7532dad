#pragma once
// The batches of the ageing analysis (TFinGLComeGoDaysBForm, 2043): the
// empty list before the first load (cmInitData), the drop (cmClearTable)
// and the analysis (cmSQL), templates of the plug-in's resources
// (":/contrareconcile/ageing/GLCGD_*.sql") filled from one Conditions
// value, so that the form, the tests and the bench send the same text.
//
// The analysis writes #GLComeGoDays: one row per check item (per
// department and employee for "E", per plant and warehouse for "W") with
// its open balance BalanceSUM(FC), one pair BalanceSUM<i>/BalanceSUMFC<i>
// per bucket, the debit and credit sums and, per side, a total and a share
// row (NULLStr "1"/"2" on the account's own side "D", "3"/"4" on the other
// side "C"). A line's bucket is the first i < n whose bound D(i) is not
// below its age in days (DATEDIFF from the voucher's DocDate to the
// server's current date), else n; an age of 0 or less (today, a future
// date) is bucket 1. Openings are aged from the day before the current GL
// period's first day. An item's buckets add up to its balance.
//
// Codes enter the text as quoted literals (quotes doubled) and are filled
// last, so a code that holds a placeholder's name stays as typed; ids,
// periods and bounds as whole numbers.

#include "ledger/BookBatch.h"

#include <QDate>
#include <QList>
#include <QString>

namespace platform {
class ClientDataSet;
}

namespace comegodays {

inline constexpr char AllCur[] = "ALLCUR";

struct Conditions {
    QString itemType;          // S, C, D, E, W, P, OG, SO, PO, PJ
    int beginPeriodID = 0;     // the closing period: lines up to it take part
    QString currCode;          // the chosen currency or "ALLCUR"
    QString displayCurr;       // the display currency (CurrCode of the rows)
    QString systemCurrency;    // SYSCUR
    bool dueTag = true;        // unposted vouchers count
    QString acctCode;          // the chosen account; empty: every current account
    int acctType = 0;
    QString levelCode;
    QString acctDC;            // "D" or "C": the account's balance side
    int glStartPeriodID = 0;   // the period the item openings are kept at
    QDate openingDate;         // the day before the current GL period's first day
    QString beginCode;         // item range on ItemCode ("" open)
    QString endCode;
    QList<int> bounds;         // D(1) .. D(n-1)
    int count = 1;             // n, the number of buckets (at least 1)
};

// The key columns of an item type ("DeptID, EmpID" for "E"); empty for an
// unknown type.
QStringList KeyColumns(const QString& itemType);

// The batch texts, filled.
QString InitDataText();
QString ClearTableText();
QString AnalysisText(const Conditions& c);

// A load's batches: the drop (unchecked) and the analysis (its server
// error raised).
void Run(BookBatch::BatchRunner& runner, const Conditions& c);

// The form's pass after the list opened: the total rows' ItemCode emptied;
// each share row's BalanceSUM 100, its debit and credit sums emptied and
// each BalanceSUM<i> = BalanceSUM<i> / T × 100 to two decimals (T the
// side's total, exact decimals), empty when zero. The change log merged.
void ApplyShares(platform::ClientDataSet& data, int count);

} // namespace comegodays
