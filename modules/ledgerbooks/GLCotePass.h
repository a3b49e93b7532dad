#pragma once
// The multi-column detailed ledger's client pass: turns the rows of
// #TGLCoteDetailed (the opening row, then the voucher lines in voucher
// order, each with its amount in the column of its account) into the
// ledger: the running balance of the ledger and of every column, the
// period rows ("本月合计", and for the transfer kinds "本月投入",
// "本月结转完工成本", "期末成本", "本月转入生产成本"), the cumulative rows
// ("累　　计", restarted at a change of fiscal year), the treatment of the
// transfer lines by the layout's kind, and the merge of consecutive lines
// of one voucher with the same explanation and transfer mark.
//
// Pure over its inputs: the list dataset (fields of QX_FINGLCoteDetailed,
// per-column fields ItemDebit1 … for the layout's n columns), the layout's
// kind and the posting periods of the range. Every sum and running balance
// is an exact decimal; balances are rounded to 6 decimals before their
// side is decided.

#include "modules/ledgerbooks/GLDetailedPass.h"

#include "platform/core/Variant.h"

#include <QList>
#include <QString>

namespace platform {
class ClientDataSet;
}

namespace GLCotePass {

// Texts of the rows (column Explanation).
QString CarriedText();        // "上年结转"
QString YearOpeningText();    // "年初余额"
QString OpeningText();        // "期初余额"
QString PeriodTotalText();    // "本月合计"
QString CumulativeText();     // "累　　计" (two U+3000)
QString InputText();          // "本月投入"
QString FinishedText();       // "本月结转完工成本"
QString CostText();           // "期末成本"
QString ToProductionText();   // "本月转入生产成本"

// One posting period of the range (as the detailed ledger reads them).
using Period = GLDetailedPass::Period;
using GLDetailedPass::ReadPeriods;

// What the pass needs of the layout and the session.
struct Layout {
    int columns = 0;              // n
    bool hasTransfer = false;     // the layout has transfer accounts (SumAccount not empty)
    QString kind = QStringLiteral("1");  // SumDesc: "1" … "4"
    QString systemCurrency;       // SYSCUR
    int currencyDigits = 2;       // CURDIGIT
    QString currencyFormat;       // CURFORMAT
};

// The three counters of one column after the pass (the opening row
// included): rows with a non-zero debit amount, with a non-zero credit
// amount, with either.
struct ColumnCounts {
    int debitRecord = 0;
    int creditRecord = 0;
    int recordQty = 0;
};

struct Result {
    bool ran = false;                 // false: no period in the range, or an empty list
    QList<ColumnCounts> columns;      // one per column, in order (zeros when not ran)
};

// Builds the ledger in list. Leaves the list as it was (ran false) when the
// period list is empty or the list has no rows. On success the list stands
// on its first row and its change log is merged.
Result Run(platform::ClientDataSet& list, const QList<Period>& periods, const Layout& layout);

// Deletes the opening row (RowID "0") when every column amount of it is
// empty or zero (also with no columns); true when it was deleted.
bool RemoveEmptyOpening(platform::ClientDataSet& list, int columns);

// "D" → "借", "C" → "贷", anything else "平".
QString DirectionText(const platform::Variant& dc);

} // namespace GLCotePass
