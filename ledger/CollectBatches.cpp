// The account summary's batch: the template batches/COL_cmCollect.sql with
// its currency mode filled in, then its placeholders in a fixed order.

#include "ledger/CollectBatches.h"

#include "ledger/GLLedgerBatches.h"

namespace CollectBatches {
namespace {

using BookBatch::Params;
using BookBatch::SqlText;
using BookBatch::Template;

const QString kAllCurrencies = QStringLiteral("ALLCUR");

// The lines' figures beside the amounts: the quantity and price of a side
// whose amount is not 0, a count of 1 on each such side.
const QString kLineFigures = QStringLiteral(
    "CAST(ROUND(SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.Qty END), 6) AS numeric(19,6)) AS DebitQty,\n"
    "    CAST(ROUND(AVG(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.Price END), 6) AS numeric(19,6)) AS DebitPrice,\n"
    "    CAST(ROUND(SUM(CASE WHEN ISNULL(TB.ItCredit, 0) <> 0 THEN TB.Qty END), 6) AS numeric(19,6)) AS CreditQty,\n"
    "    CAST(ROUND(AVG(CASE WHEN ISNULL(TB.ItCredit, 0) <> 0 THEN TB.Price END), 6) AS numeric(19,6)) AS CreditPrice,\n"
    "    CAST(SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN 1 END) AS int) AS DebitCount,\n"
    "    CAST(SUM(CASE WHEN ISNULL(TB.ItCredit, 0) <> 0 THEN 1 END) AS int) AS CreditCount");
// The sums-only mode: the same columns, typed, empty.
const QString kNoFigures = QStringLiteral(
    "CAST(NULL AS numeric(19,6)) AS DebitQty, CAST(NULL AS numeric(19,6)) AS DebitPrice, "
    "CAST(NULL AS numeric(19,6)) AS CreditQty, CAST(NULL AS numeric(19,6)) AS CreditPrice, "
    "CAST(NULL AS int) AS DebitCount, CAST(NULL AS int) AS CreditCount");

bool AllCurrencies(const Conditions& c) { return c.currCode.isEmpty() || c.currCode == kAllCurrencies; }

// The currency the rows carry: the chosen one, for all currencies the
// system currency.
QString RowCurrency(const Conditions& c) { return AllCurrencies(c) ? c.systemCurrency : c.currCode; }

} // namespace

QString CollectText(const Conditions& c)
{
    const bool all = AllCurrencies(c);
    // One currency: the batch keeps to its lines itself, whatever the
    // fragment holds, and gives no total row without a line.
    const Params mode{
        {QStringLiteral("@LineCurr"), all ? QString() : QStringLiteral("AND TB.ItCur = '@CurrCode'")},
        {QStringLiteral("@EmptyTotal"),
         all ? QString()
             : QStringLiteral("IF NOT EXISTS (SELECT 1 FROM #TAcctCollect_Temp) DELETE FROM #TAcctCollect WHERE AcctID = 0")},
        {QStringLiteral("@LineFigures"), c.sumsOnly ? kNoFigures : kLineFigures},
        {QStringLiteral("@LineGroup"), c.sumsOnly ? QStringLiteral("TB.ItAcctID") : QStringLiteral("TB.ItAcctID, TB.ItCur")},
        {QStringLiteral("@Ancestors"), GLLedgerBatches::AncestorsText()},
        {QStringLiteral("@ResultTable"), InitDataText()}};
    return BookBatch::Fill(Template(QStringLiteral("balancegrids/COL_cmCollect.sql")), mode);
}

Params CollectParams(const Conditions& c)
{
    // The frame's fragment last, so nothing in it is taken for a
    // placeholder.
    return {{QStringLiteral("@CurrCode"), SqlText(RowCurrency(c))},
            {QStringLiteral("@BeginPeriod"), QString::number(c.beginPeriodID)},
            {QStringLiteral("@EndPeriod"), QString::number(c.endPeriodID)},
            {QStringLiteral("@AcctWhere"), c.acctWhere}};
}

void RunBatch(BookBatch::BatchRunner& runner, const Conditions& c)
{
    runner.ClearMemo();
    runner.Run(CollectText(c), CollectParams(c));
}

QString InitDataText() { return Template(QStringLiteral("balancegrids/COL_cmInitData.sql")); }

QString DropResultText()
{
    return BookBatch::DropTableText(QStringLiteral("#TAcctCollect"));
}

} // namespace CollectBatches
