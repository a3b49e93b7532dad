/*
 * Turns the condition record of the query frame into SQL text and fetches the opening figures
 * through a temporary table. OpeningParams fills the placeholders of the opening batch, and
 * FilterWhere builds the matching condition for the voucher lines. FetchOpening takes those
 * parameters, runs the batch, reads the table through the caller's dataset and drops it when it
 * leaves. The runner and the dataset have to share one connection, since a # table is visible only
 * to the session that made it.
 */
#include "modules/ledgerbooks/GLDetailedBatches.h"

#include "modules/glqueryframes/GLFrameFields.h"
#include "platform/data/ClientDataSet.h"

namespace gldetailed {

namespace {

const QLatin1String kTemplate("ledgerbooks/GLD_cmInitSQL.sql");

using glframes::Flag;
using glframes::Number;
using glframes::Text;

} // namespace

bool IsRealCurrency(const QString& currCode)
{
    return !currCode.isEmpty() && currCode != QLatin1String("ALLCUR") && currCode != QLatin1String("ALLCUR_A");
}

// Each optional fragment carries its own leading " AND", so an empty replacement removes the
// condition and leaves the statement whole. dueTag is an argument here, while FilterWhere reads
// DueTag from the record: opening and lines agree only when both hold the same setting.
bookbase::Params OpeningParams(const platform::ClientDataSet& where, bool dueTag)
{
    const QString curr = Text(where, "CurrCode");
    const bool one = IsRealCurrency(curr);
    const QString quoted = bookbase::SqlText(curr);
    return {
        {QStringLiteral("@PeriodID"), QString::number(Number(where, "BeginPeriodID"))},
        {QStringLiteral("@CurrCode"), one ? QStringLiteral(" AND TB.CurrCode = '%1'").arg(quoted) : QString()},
        {QStringLiteral("@ItCur"), one ? QStringLiteral(" AND TB.ItCur = '%1'").arg(quoted) : QString()},
        {QStringLiteral("@LevelCode"),
         QStringLiteral("TA.LevelCode Like '%1%'").arg(bookbase::SqlText(Text(where, "BeginLevelCode")))},
        {QStringLiteral("@DueWhere"), dueTag ? QString() : QStringLiteral(" AND TD.DueTag = 1")},
    };
}

QString FilterWhere(const platform::ClientDataSet& where)
{
    // Both ends are included; a begin above the end matches no line.
    QString w = QStringLiteral("PeriodID >= %1 AND PeriodID <= %2")
                    .arg(Number(where, "BeginPeriodID"))
                    .arg(Number(where, "EndPeriodID"));
    const QString type = QString::number(Number(where, "BeginAcctType"));
    const QString level = bookbase::SqlText(Text(where, "BeginLevelCode"));
    // The range says nothing the LIKE does not (the strings that start with
    // the level code lie between it and it followed by U+FFFF, which the
    // text collation sorts after every other character), but an index
    // serves it: the plan starts from the subtree's accounts and their lines
    // instead of from every line of the period range.
    const bool offs = Flag(where, "IsOffsetting");
    // The five texts go in by one arg call, so a "%1" inside a level code is not replaced again.
    // Level "1001" gives >= '1001', < '1001' plus U+FFFF, and Like '1001%'.
    w += QStringLiteral(" AND %1 = %2 AND %3 >= '%4' AND %3 < '%4%5' AND %3 Like '%4%'")
             .arg(offs ? QStringLiteral("OffsAcctType") : QStringLiteral("AcctType"), type,
                  offs ? QStringLiteral("OffsLevelCode") : QStringLiteral("AcctLevelCode"), level, QString(QChar(0xFFFF)));
    const QString curr = Text(where, "CurrCode");
    if (IsRealCurrency(curr))
        w += QStringLiteral(" AND ItCur = '%1'").arg(bookbase::SqlText(curr));
    if (!Flag(where, "DueTag"))
        w += QStringLiteral(" AND DueTag = 1");
    return w;
}

QString InitSQLText()
{
    return bookbase::Template(kTemplate);
}

QString DropOpeningText()
{
    // Temporary tables live in tempdb, so the name is looked up there; the test lets the drop run
    // also when the batch failed before it made the table.
    return QStringLiteral("IF object_id('tempdb..#TAcctCBalance') IS NOT NULL DROP TABLE #TAcctCBalance");
}

Opening FetchOpening(bookbase::BatchRunner& runner, platform::ClientDataSet& initBalance,
                     const bookbase::Params& params)
{
    // The table goes in every case; a failing drop must not hide the
    // failure that came first.
    struct Drop {
        bookbase::BatchRunner& runner;
        // Runs on return and during unwinding alike. An exception that left this destructor would
        // end the program, hence the catch of everything.
        ~Drop()
        {
            try {
                runner.Run(DropOpeningText(), {}, bookbase::BatchRunner::Check::Ignore);
            } catch (...) {
            }
        }
    } drop{runner};
    runner.Run(InitSQLText(), params, bookbase::BatchRunner::Check::Raise);

    Opening o;
    initBalance.Close();
    initBalance.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY DataType"));
    initBalance.Open();
    const platform::Field& type = initBalance.FieldByName(QStringLiteral("DataType"));
    const platform::Field& value = initBalance.FieldByName(QStringLiteral("Value"));
    const platform::Field& valueFC = initBalance.FieldByName(QStringLiteral("ValueFC"));
    const platform::Field& qty = initBalance.FieldByName(QStringLiteral("Qty"));
    for (initBalance.First(); !initBalance.Eof(); initBalance.Next()) {
        // Set by a row of whatever DataType, so found may be true while all figures are zero.
        o.found = true;
        const Decimal v = Decimal::FromVariant(value.Value());
        const Decimal f = Decimal::FromVariant(valueFC.Value());
        const Decimal q = Decimal::FromVariant(qty.Value());
        // Figures are assigned, not added: if a DataType came twice, its last row would count.
        switch (type.AsInteger()) {
        case 0:
            o.value = v, o.valueFC = f, o.qty = q;
            break;
        case 3:
            o.yearDebit = v, o.yearDebitFC = f, o.yearDebitQty = q;
            break;
        case 4:
            o.yearCredit = v, o.yearCreditFC = f, o.yearCreditQty = q;
            break;
        default:
            break;
        }
    }
    initBalance.Close();
    return o;
}

} // namespace gldetailed
