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

// GLIB_cmCom.sql's three result statements write one shown form
// (@ShownFromGroupSums for the group rows, @ShownFromSums for the
// collecting rows and the total), and the last two sum the group rows the
// same way (@SignedSums: signed again from their directions). The texts
// stand here once; they are filled before every other placeholder, as they
// hold @SplitZeros and the price placeholders.
const QString kSignedSums = QStringLiteral(R"(        ROUND(SUM(CASE WHEN InitDC = 'C' THEN 0 - InitBalanceQty ELSE InitBalanceQty END), 6) AS InitBalanceQty,
        ROUND(SUM(CASE WHEN InitDC = 'C' THEN 0 - InitBalance ELSE InitBalance END), 6) AS InitBalance,
        ROUND(SUM(CASE WHEN InitDC = 'C' THEN 0 - InitBalanceFC ELSE InitBalanceFC END), 6) AS InitBalanceFC,
        ROUND(SUM(InitDebit), 6) AS InitDebit, ROUND(SUM(InitDebitFC), 6) AS InitDebitFC, ROUND(SUM(InitCredit), 6) AS InitCredit,
        ROUND(SUM(InitCreditFC), 6) AS InitCreditFC,
        ROUND(SUM(DebitQty), 6) AS DebitQty, ROUND(SUM(Debit), 6) AS Debit, ROUND(SUM(DebitFC), 6) AS DebitFC,
        ROUND(SUM(CreditQty), 6) AS CreditQty, ROUND(SUM(Credit), 6) AS Credit, ROUND(SUM(CreditFC), 6) AS CreditFC,
        ROUND(SUM(YearDebitQty), 6) AS YearDebitQty, ROUND(SUM(YearDebit), 6) AS YearDebit, ROUND(SUM(YearDebitFC), 6) AS YearDebitFC,
        ROUND(SUM(YearCreditQty), 6) AS YearCreditQty, ROUND(SUM(YearCredit), 6) AS YearCredit, ROUND(SUM(YearCreditFC), 6) AS YearCreditFC,
        ROUND(ISNULL(SUM(CASE WHEN InitDC = 'C' THEN 0 - InitBalanceQty ELSE InitBalanceQty END), 0) + ISNULL(SUM(DebitQty), 0)
            - ISNULL(SUM(CreditQty), 0), 6) AS BalanceQty,
        ROUND(ISNULL(SUM(CASE WHEN InitDC = 'C' THEN 0 - InitBalance ELSE InitBalance END), 0) + ISNULL(SUM(Debit), 0)
            - ISNULL(SUM(Credit), 0), 6) AS Balance,
        ROUND(ISNULL(SUM(CASE WHEN InitDC = 'C' THEN 0 - InitBalanceFC ELSE InitBalanceFC END), 0) + ISNULL(SUM(DebitFC), 0)
            - ISNULL(SUM(CreditFC), 0), 6) AS BalanceFC,
        ROUND(SUM(BalanceDebit), 6) AS BalanceDebit, ROUND(SUM(BalanceDebitFC), 6) AS BalanceDebitFC, ROUND(SUM(BalanceCredit), 6) AS BalanceCredit,
        ROUND(SUM(BalanceCreditFC), 6) AS BalanceCreditFC)");
// The shown form of a result row from its signed sums: the opening's
// quantity, price, direction and absolute amounts, the opening's split
// (`openingSplit`), the movements and year sums with zeros empty, the same
// for the closing and the closing's split (`closingSplit`). The group rows
// split the opening and closing by the sign of their base amount; the
// collecting rows and the total take the splits summed from their rows.
QString ShownForm(const QString& openingSplit, const QString& closingSplit)
{
    static const QString opening = QStringLiteral(R"(    CASE WHEN InitBalanceQty = 0 THEN NULL WHEN InitBalance < 0 THEN 0 - InitBalanceQty ELSE InitBalanceQty END,
    @InitBalancePrice,
    CASE WHEN InitBalance < 0 THEN 'C' WHEN ISNULL(InitBalance, 0) = 0 THEN 'E' ELSE 'D' END,
    CASE WHEN InitBalance = 0 THEN NULL WHEN InitBalance < 0 THEN 0 - InitBalance ELSE InitBalance END,
    CASE WHEN InitBalanceFC = 0 THEN NULL WHEN InitBalance < 0 THEN 0 - InitBalanceFC ELSE InitBalanceFC END,
)");
    static const QString movement = QStringLiteral(R"(
    CASE WHEN DebitQty = 0 THEN NULL ELSE DebitQty END, CASE WHEN Debit = 0 THEN NULL ELSE Debit END, CASE WHEN DebitFC = 0 THEN NULL ELSE DebitFC END,
    CASE WHEN CreditQty = 0 THEN NULL ELSE CreditQty END, CASE WHEN Credit = 0 THEN NULL ELSE Credit END, CASE WHEN CreditFC = 0 THEN NULL ELSE CreditFC END,
    CASE WHEN YearDebitQty = 0 THEN NULL ELSE YearDebitQty END, CASE WHEN YearDebit = 0 THEN NULL ELSE YearDebit END, CASE WHEN YearDebitFC = 0 THEN NULL ELSE YearDebitFC END,
    CASE WHEN YearCreditQty = 0 THEN NULL ELSE YearCreditQty END, CASE WHEN YearCredit = 0 THEN NULL ELSE YearCredit END, CASE WHEN YearCreditFC = 0 THEN NULL ELSE YearCreditFC END,
    CASE WHEN BalanceQty = 0 THEN NULL WHEN Balance < 0 THEN 0 - BalanceQty ELSE BalanceQty END,
    @BalancePrice,
    CASE WHEN Balance < 0 THEN 'C' WHEN ISNULL(Balance, 0) = 0 THEN 'E' ELSE 'D' END,
    CASE WHEN Balance = 0 THEN NULL WHEN Balance < 0 THEN 0 - Balance ELSE Balance END,
    CASE WHEN BalanceFC = 0 THEN NULL WHEN Balance < 0 THEN 0 - BalanceFC ELSE BalanceFC END,
)");
    return opening + openingSplit + movement + closingSplit;
}

const QString kGroupOpeningSplit = QStringLiteral(R"(    CASE WHEN InitBalance > 0 THEN InitBalance END, CASE WHEN InitBalance > 0 AND InitBalanceFC <> 0 THEN InitBalanceFC END,
    CASE WHEN InitBalance < 0 THEN 0 - InitBalance END,
    CASE WHEN InitBalance < 0 AND InitBalanceFC <> 0 THEN 0 - InitBalanceFC END,)");
const QString kGroupClosingSplit = QStringLiteral(R"(    CASE WHEN Balance > 0 THEN Balance END, CASE WHEN Balance > 0 AND (@SplitZeros = 0 OR BalanceFC <> 0) THEN BalanceFC END,
    CASE WHEN Balance < 0 THEN 0 - Balance END,
    CASE WHEN Balance < 0 AND (@SplitZeros = 0 OR BalanceFC <> 0) THEN 0 - BalanceFC END)");
const QString kSummedOpeningSplit = QStringLiteral(R"(    CASE WHEN InitDebit = 0 THEN NULL ELSE InitDebit END, CASE WHEN InitDebitFC = 0 THEN NULL ELSE InitDebitFC END,
    CASE WHEN InitCredit = 0 THEN NULL ELSE InitCredit END, CASE WHEN InitCreditFC = 0 THEN NULL ELSE InitCreditFC END,)");
const QString kSummedClosingSplit = QStringLiteral(R"(    CASE WHEN @SplitZeros = 1 AND BalanceDebit = 0 THEN NULL ELSE BalanceDebit END, CASE WHEN @SplitZeros = 1 AND BalanceDebitFC = 0 THEN NULL ELSE BalanceDebitFC END,
    CASE WHEN @SplitZeros = 1 AND BalanceCredit = 0 THEN NULL ELSE BalanceCredit END, CASE WHEN @SplitZeros = 1 AND BalanceCreditFC = 0 THEN NULL ELSE BalanceCreditFC END)");

QString ComTemplate()
{
    return Template(QStringLiteral("ledgerbooks/GLIB_cmCom.sql"))
        .replace(QStringLiteral("@ShownFromGroupSums"), ShownForm(kGroupOpeningSplit, kGroupClosingSplit).trimmed())
        .replace(QStringLiteral("@ShownFromSums"), ShownForm(kSummedOpeningSplit, kSummedClosingSplit).trimmed())
        .replace(QStringLiteral("@SignedSums"), kSignedSums);
}

} // namespace

QString FirstBatchText(const platform::ClientDataSet& where, Book book)
{
    Q_UNUSED(book);   // the books differ in their values only
    const GLItemFragments frag(where);
    // Keys the source rows take as they are written need no key statement.
    const QList<QPair<QString, QString>> keys = frag.GetSourceKeys();
    // The end year's step is inside @CaseBatch (YearSums::OfTheEndYear).
    QStringList parts{kRights + QStringLiteral("@CaseBatch")};
    if (keys.isEmpty()) {
        parts << frag.GetItemKeySQL();
        if (const QString stat = frag.GetStatKeySQL(); !stat.isEmpty())
            parts << stat;
    }
    parts << InitDataText() << ComTemplate();
    // The id-keyed dimensions are named in the INSERTs (FirstBatchParams:
    // GetNamedSelect, GetCarriedNames).
    if (!frag.ItemNamesJoined())
        parts << frag.GetItemNameSQL();
    if (const QString stat = frag.GetStatNameSQL(); !stat.isEmpty() && !frag.StatNamesJoined())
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
        {QStringLiteral("@CaseBatch"),
         GLItemCaseBatches::CaseText(which, GLItemCaseBatches::PeriodColumn::Dropped, frag.GetSourceColumns(),
                                     frag.GetSourceKeys(), GLItemCaseBatches::YearSums::OfTheEndYear)},
        {QStringLiteral("@SplitZeros"), book == Book::BalanceTable ? QStringLiteral("1") : QStringLiteral("0")},
    };
    p += PriceParams(c, book);
    const GLItemFragments::NamedSelect group = frag.GetNamedSelect(frag.GetSelectGroupItem(), QStringLiteral("G"));
    const GLItemFragments::NamedSelect collect = frag.GetCarriedNames(frag.GetSelectCollectItem());
    p += {{QStringLiteral("@SelectGroupKeys"), frag.GetSelectGroupKeys()},
          {QStringLiteral("@SelectCollectKeys"), frag.GetSelectCollectKeys()},
          {QStringLiteral("@NamedGroupItem"), group.select},
          {QStringLiteral("@GroupNameJoins"), group.joins},
          {QStringLiteral("@NamedCollectItem"), collect.select},
          {QStringLiteral("@CollectedNames"), collect.joins}};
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
