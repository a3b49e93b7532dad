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
