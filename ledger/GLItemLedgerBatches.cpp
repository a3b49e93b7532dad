// The check-item general ledger's batch: the case template with the period
// kept, the frame's key and name steps, the ledger's own steps
// (batches/GLIL_*.sql), filled in one pass (GLItemCaseBatches::FillOnce).

#include "ledger/GLItemLedgerBatches.h"

#include "ledger/GLItemFragments.h"

#include <QStringList>

namespace GLItemLedgerBatches {
namespace {

using BookBatch::Template;

const QString kSource = QStringLiteral("#TAcctItemSource");
const QString kPeriodBalance = QStringLiteral("#TGLItemPeriodBalance");

// Unit prices of the opening and the closing: the foreign amount (one
// currency) or the amount (all currencies) over the quantity where both are
// not zero, unrounded (the column keeps six decimals), made positive.
QString UpdatePriceText(bool allCurrencies)
{
    const QString side = allCurrencies ? QString() : QStringLiteral("FC");
    QStringList out;
    for (const QString& g : {QStringLiteral("InitBalance"), QStringLiteral("Balance")}) {
        out << QStringLiteral("UPDATE %1 SET %2Price = %2%3 / %2Qty WHERE %2%3 <> 0 AND %2Qty <> 0")
                   .arg(kPeriodBalance, g, side);
        out << QStringLiteral("UPDATE %1 SET %2Price = 0 - %2Price WHERE %2Price < 0").arg(kPeriodBalance, g);
    }
    return out.join(QStringLiteral("\r\n"));
}

} // namespace

void RunBatch(BookBatch::BatchRunner& runner, const platform::ClientDataSet& where, const Conditions& c)
{
    runner.ClearMemo();
    runner.Run(Template(QStringLiteral("ledgerbooks/GLIL_cmClearTable.sql")), {}, BookBatch::BatchRunner::Check::Ignore);
    const GLItemFragments frag(where, kSource, kPeriodBalance);
    const QString crlf = QStringLiteral("\r\n");
    const QString text = GLItemCaseBatches::CaseText(GLItemCaseBatches::ChooseCase(c.periods), GLItemCaseBatches::PeriodColumn::Kept,
                                              frag.GetSourceColumns()) +
                         crlf +
                         frag.GetItemKeySQL() + crlf + Template(QStringLiteral("ledgerbooks/GLIL_cmCom.sql")) + crlf +
                         frag.GetItemNameSQL() + crlf + crlf + InitDataText() +
                         Template(QStringLiteral("ledgerbooks/GLIL_cmData.sql"));
    GLItemCaseBatches::Flags flags;
    flags.dueTag = c.dueTag;
    const bool all = c.currCode.isEmpty() || c.currCode == QLatin1String("ALLCUR");
    const BookBatch::Params params =
        GLItemCaseBatches::CaseParams(c.periods, frag, flags, GLItemCaseBatches::ResolvedCurrency(c.currCode, c.systemCurrency),
                               UpdatePriceText(all));
    runner.Run(GLItemCaseBatches::FillOnce(text, params));
}

QString InitDataText() { return Template(QStringLiteral("ledgerbooks/GLIL_cmInitData.sql")); }

QString DropResultText() { return BookBatch::DropTableText(QStringLiteral("#TGLItem")); }

} // namespace GLItemLedgerBatches
