#include "ledger/GLItemBalanceBatches.h"

#include "ledger/GLItemFragments.h"

#include <QStringList>

namespace GLItemBalanceBatches {

namespace {

using BookBatch::Template;

const QString kCrLf = QStringLiteral("\r\n");

// The batch's declared types: a session with a level on the balance table
// or on the detailed ledger may read the tables its provider lists.
const QString kRights = QStringLiteral("-- rights: 2067, 2076\r\n");

// The column that holds a collecting key as the key step wrote it.
QString KeyColumn(const QString& collectItem)
{
    if (collectItem == u"ItemCode")
        return QStringLiteral("ItemKey");
    if (collectItem == u"StatCode")
        return QStringLiteral("StatKey");
    return collectItem;
}

} // namespace

QString FirstBatchText(const platform::ClientDataSet& where, Book book)
{
    Q_UNUSED(book);   // the books differ in their values only
    const GLItemFragments frag(where);
    // Keys the source rows take as they are written need no key statement.
    const QList<QPair<QString, QString>> keys = frag.GetSourceKeys();
    QStringList parts{kRights + QStringLiteral("@CaseBatch"),
                      BookBatch::Fill(Template(QStringLiteral("ledgerbooks/GLIB_cmEndYear.sql")),
                                     GLItemCaseBatches::SourceColumnParams(frag.GetSourceColumns(), keys))};
    if (keys.isEmpty()) {
        parts << frag.GetItemKeySQL();
        if (const QString stat = frag.GetStatKeySQL(); !stat.isEmpty())
            parts << stat;
    }
    parts << InitDataText() << Template(QStringLiteral("ledgerbooks/GLIB_cmCom.sql")) << frag.GetItemNameSQL();
    if (const QString stat = frag.GetStatNameSQL(); !stat.isEmpty())
        parts << stat;
    return parts.join(kCrLf);
}

BookBatch::Params PriceParams(const Conditions& c, Book book)
{
    const bool all = c.currCode == u"ALLCUR";
    const int digits = book == Book::BalanceTable ? 2 : 6;
    // The unit price of an amount and its quantity, empty where either is
    // empty or 0 and where it rounds to 0.
    const auto price = [&](const QString& amount, const QString& qty) {
        const QString value = QStringLiteral("ABS(ROUND(%1 / %2, %3))").arg(amount, qty).arg(digits);
        // The outer CASE guards the division: a CASE evaluates its branch
        // only where its condition holds. The amount and the quantity are
        // the row's signed sums.
        return QStringLiteral("CASE WHEN ISNULL(%1, 0) <> 0 AND ISNULL(%2, 0) <> 0 THEN CASE WHEN %3 <> 0 THEN %3 END END")
            .arg(qty, amount, value);
    };
    return {{QStringLiteral("@InitBalancePrice"),
             price(all ? QStringLiteral("InitBalance") : QStringLiteral("InitBalanceFC"), QStringLiteral("InitBalanceQty"))},
            {QStringLiteral("@BalancePrice"),
             price(all ? QStringLiteral("Balance") : QStringLiteral("BalanceFC"), QStringLiteral("BalanceQty"))}};
}

BookBatch::Params FirstBatchParams(const platform::ClientDataSet& where, const Conditions& c, Book book)
{
    const GLItemFragments frag(where);
    const GLItemCaseBatches::Case which = GLItemCaseBatches::ChooseCase(c.periods);
    BookBatch::Params p{
        {QStringLiteral("@CaseBatch"), GLItemCaseBatches::CaseText(which, GLItemCaseBatches::PeriodColumn::Dropped,
                                                                   frag.GetSourceColumns(), frag.GetSourceKeys())},
        {QStringLiteral("@SplitZeros"), book == Book::BalanceTable ? QStringLiteral("1") : QStringLiteral("0")},
    };
    p += PriceParams(c, book);
    p += {{QStringLiteral("@SelectGroupKeys"), frag.GetSelectGroupKeys()},
          {QStringLiteral("@SelectCollectKeys"), frag.GetSelectCollectKeys()}};
    p += GLItemCaseBatches::CaseParams(c.periods, frag, c.flags, GLItemCaseBatches::ResolvedCurrency(c.currCode, c.systemCurrency),
                                QString());
    return p;
}

QString FirstBatch(const platform::ClientDataSet& where, const Conditions& c, Book book)
{
    BookBatch::Params p = FirstBatchParams(where, c, book);
    // The two values that bring or need no user text first (the case
    // template's placeholders are among the rest).
    const BookBatch::Params head = p.mid(0, 2);
    p.remove(0, 2);
    return GLItemCaseBatches::FillOnce(BookBatch::Fill(FirstBatchText(where, book), head), p);
}

void RunBatch(BookBatch::BatchRunner& runner, const platform::ClientDataSet& where, const Conditions& c)
{
    runner.Run(ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
    runner.Run(FirstBatch(where, c, Book::BalanceTable));
}

QString RankText(const platform::ClientDataSet& where, const QString& secondSort)
{
    QString value;
    const QString sort = secondSort.simplified();
    if (sort == u"DC DESC, Balance DESC")
        value = QStringLiteral("DC, ISNULL(Balance, 0)");
    else if (sort == u"Debit DESC")
        value = QStringLiteral("ISNULL(Debit, 0)");
    else if (sort == u"Credit DESC")
        value = QStringLiteral("ISNULL(Credit, 0)");
    else
        return {};
    const QString key = KeyColumn(GLItemFragments(where).GetCollectItem());
    return BookBatch::Fill(Template(QStringLiteral("ledgerbooks/GLIB_cmRank.sql")),
                          {{QStringLiteral("@RankValue"), value}, {QStringLiteral("@RankKey"), key}});
}

QString InitDataText() { return Template(QStringLiteral("ledgerbooks/GLIB_cmInitData.sql")); }

QString DropResultText() { return BookBatch::DropTableText(QStringLiteral("#TGLItemBalance")); }

QString ClearTableText() { return Template(QStringLiteral("ledgerbooks/GLIB_cmClearTable.sql")); }

} // namespace GLItemBalanceBatches
