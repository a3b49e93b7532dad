// The check-item detailed ledger's batches: batch 1 is the balance table's
// first batch in its detailed-ledger form (GLItemBalanceBatches), batch 2 the
// templates GLID_*.sql of batches/ joined with the query frame's key and
// name steps over the lines' key rows; the key columns the templates compare
// come from the frame's fragments, translated into the kept-key columns.

#include "ledger/GLItemDetailedBatches.h"

#include "ledger/GLItemFragments.h"
#include "ledger/GLItemBalanceBatches.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

#include <QRegularExpression>
#include <QStringList>

namespace GLItemDetailedBatches {
namespace {

using BookBatch::Params;
using BookBatch::Template;
using Layout = GLItemFragments::Layout;

const QString kDetailed = QStringLiteral("#TGLItemDetailed");
// The distinct keys of the voucher lines (GLID_cmData.sql), one row per
// account and check-item columns the key steps read: the key and name
// steps work on them, the lines join them by KeyNo.
const QString kKeys = QStringLiteral("#TGLItemDetailedKey");
// The codes and names of the key rows' check items (GLID_cmBalance.sql),
// which the read joins by the lines' KeyNo; kept with the result.
const QString kNames = QStringLiteral("#TGLItemDetailedName");

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

QString TemplateOf(const char* name) { return Template(QStringLiteral("ledgerbooks/") + QLatin1String(name)); }

// A fragment's key column as the key step wrote it: ItemCode is kept in
// ItemKey and StatCode in StatKey (the name step rewrites the codes); the
// ids and the account stay as they are.
QString KeptColumn(const QString& column)
{
    const QString c = column.trimmed();
    if (c.compare(QLatin1String("ItemCode"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ItemKey");
    if (c.compare(QLatin1String("StatCode"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("StatKey");
    for (const char* same : {"AcctID", "ItemID", "StatID"})
        if (c.compare(QLatin1String(same), Qt::CaseInsensitive) == 0)
            return QLatin1String(same);
    throw platform::Error(QStringLiteral("辅助核算明细账不认识分组列“%1”。").arg(c));
}

// A grouping list of the frame ("AcctID, ItemCode") as kept-key columns.
QStringList KeptColumns(const QString& list)
{
    QStringList out;
    for (const QString& part : list.split(u',', Qt::SkipEmptyParts))
        out << KeptColumn(part);
    return out;
}

QString Qualified(const QStringList& columns, const QString& alias)
{
    QStringList out;
    for (const QString& c : columns)
        out << alias + u'.' + c;
    return out.join(QStringLiteral(", "));
}

// "I.a = K.a AND I.b = K.b": a line's keys are those of its key row K.
QString Match(const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out << QStringLiteral("I.%1 = K.%1").arg(c);
    return out.join(QStringLiteral(" AND "));
}

// The restart keys of the running balance: the cursor variables that the
// frame's group-change test compares ("@AcctID <> @CAcctID" …), as kept
// keys.
QStringList RestartColumns(const QString& test)
{
    QStringList out;
    const auto add = [&out](const QString& c) {
        if (!out.contains(c))
            out << c;
    };
    static const QRegularExpression variable(QStringLiteral("@(AcctID|ItemID|ItemCode|StatID|StatCode)\\b"));
    for (auto it = variable.globalMatch(test); it.hasNext();)
        add(KeptColumn(it.next().captured(1)));
    if (out.isEmpty())
        throw platform::Error(QStringLiteral("辅助核算明细账的分组条件“%1”没有可比较的列。").arg(test));
    return out;
}

// The columns of the form's OrderBy after "IndexNo" (the view's order):
// "LevelCode, ItemCode". Only plain column names with an optional
// direction are taken, since the text enters the batch as it stands.
QStringList ViewOrder(const QString& orderBy)
{
    QString text = orderBy.trimmed();
    static const QRegularExpression orderWord(QStringLiteral("^ORDER\\s+BY\\s+"),
                                              QRegularExpression::CaseInsensitiveOption);
    text.remove(orderWord);
    static const QRegularExpression item(QStringLiteral("^([A-Za-z][A-Za-z0-9_]*)(\\s+(ASC|DESC))?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed().simplified();
        if (!item.match(p).hasMatch())
            throw platform::Error(QStringLiteral("辅助核算明细账的排序“%1”无效。").arg(orderBy));
        out << p;
    }
    if (!out.isEmpty() && out.first().section(u' ', 0, 0).compare(QLatin1String("IndexNo"), Qt::CaseInsensitive) == 0)
        out.removeFirst();
    return out;
}

// The key and name columns a line takes from its key row K.
bool IsKeyRowColumn(const QString& column)
{
    static const QStringList keyRow{QStringLiteral("ItemID"),   QStringLiteral("ItemCode"),
                                    QStringLiteral("ItemName"), QStringLiteral("ItemLevelCode"),
                                    QStringLiteral("StatID"),   QStringLiteral("StatCode"),
                                    QStringLiteral("StatName"), QStringLiteral("StatLevelCode"),
                                    QStringLiteral("ItemKey"),  QStringLiteral("StatKey")};
    return keyRow.contains(column, Qt::CaseInsensitive);
}

// The view's order columns on the balance rows (alias B) or the voucher
// lines (alias L, their keys and names on K), LevelCode being the
// account's (TA). The lines of one group share their DataType (0), so it
// does not order them.
QString OrderColumns(const QStringList& view, const QString& alias)
{
    QStringList out;
    for (const QString& item : view) {
        const QString column = item.section(u' ', 0, 0);
        const QString direction = item.section(u' ', 1);
        if (alias == u"L" && column.compare(QLatin1String("DataType"), Qt::CaseInsensitive) == 0)
            continue;
        QString table = alias;
        if (column.compare(QLatin1String("LevelCode"), Qt::CaseInsensitive) == 0)
            table = QStringLiteral("TA");
        else if (alias == u"L" && IsKeyRowColumn(column))
            table = QStringLiteral("K");
        out << (table + u'.' + column + (direction.isEmpty() ? QString() : u' ' + direction.toUpper()));
    }
    return out.join(QStringLiteral(", "));
}

// Whether the keys the view compares include a code (ItemKey, StatKey):
// only then must the codes be kept before the name step.
bool KeepsCodes(const GLItemFragments& frag)
{
    QStringList columns = KeptColumns(frag.GetGroupItem()) + KeptColumns(frag.GetCollectItem()) +
                          RestartColumns(frag.GetGroupChangeTest());
    columns << KeptColumn(frag.GetDetailKeyField());
    return columns.contains(QLatin1String("ItemKey")) || columns.contains(QLatin1String("StatKey"));
}

// Whether the batch orders by the view's own columns: the caller gives no
// order or the view's own (OrderByFor).
bool OwnViewOrder(const platform::ClientDataSet& where, const Conditions& c)
{
    const QString given = c.orderBy.simplified();
    return given.isEmpty() || given.compare(OrderByFor(where, c.hideDetail), Qt::CaseInsensitive) == 0;
}

QString EffectiveOrderBy(const platform::ClientDataSet& where, const Conditions& c)
{
    return c.orderBy.trimmed().isEmpty() ? OrderByFor(where, c.hideDetail) : c.orderBy;
}

GLItemBalanceBatches::Conditions FirstConditions(const Conditions& c)
{
    GLItemBalanceBatches::Conditions b;
    b.periods = c.periods;
    b.flags.dueTag = c.dueTag;
    b.flags.collectTag = c.groupByRow || c.hideDetail;
    b.flags.hideDetailTag = c.hideDetail;
    b.flags.beingTag = b.flags.beingBalanceTag = b.flags.isNotDebit = b.flags.isNotCredit = false;
    b.currCode = c.currCode;
    b.systemCurrency = c.systemCurrency;
    return b;
}

} // namespace

QString OrderByFor(const platform::ClientDataSet& where, bool hideDetail)
{
    switch (GLItemFragments(where).GetLayout()) {
    case Layout::TwoDimensions:
        return hideDetail ? QStringLiteral("ORDER BY IndexNo, StatCode") : QStringLiteral("ORDER BY IndexNo, StatCode, ItemCode");
    case Layout::ItemsWithinAccount:
        return hideDetail ? QStringLiteral("ORDER BY IndexNo, LevelCode")
                          : QStringLiteral("ORDER BY IndexNo, LevelCode, ItemCode");
    case Layout::AccountsWithinItem:
        break;
    }
    return hideDetail ? QStringLiteral("ORDER BY IndexNo, ItemCode") : QStringLiteral("ORDER BY IndexNo, ItemCode, LevelCode");
}

QString SecondSort() { return QStringLiteral("PeriodID, DocDate, DocSNum, DocIndex, DocEntry, DocIt"); }

QString SecondBatchText(const platform::ClientDataSet& where)
{
    const GLItemFragments frag(where, kKeys, kKeys);
    const bool twoDimensions = frag.GetLayout() == Layout::TwoDimensions;
    QStringList parts;
    parts << TemplateOf("GLID_cmInitData.sql").trimmed() << TemplateOf("GLID_cmData.sql").trimmed() << frag.GetItemKeySQL();
    if (twoDimensions)
        parts << frag.GetStatKeySQL();
    if (KeepsCodes(frag))
        parts << TemplateOf("GLID_cmDataKeys.sql").trimmed();
    parts << frag.GetItemNameSQL();
    if (twoDimensions)
        parts << frag.GetStatNameSQL();
    parts << QString() << TemplateOf("GLID_cmDataAfter.sql").trimmed() << QString()
          << TemplateOf("GLID_cmBalance.sql").trimmed();
    return parts.join(QStringLiteral("\r\n"));
}

Params SecondBatchParams(const platform::ClientDataSet& where, const Conditions& c)
{
    const GLItemFragments frag(where, kKeys, kKeys);
    const QStringList group = KeptColumns(frag.GetGroupItem());
    const QStringList collect = KeptColumns(frag.GetCollectItem());
    const QString detail = KeptColumn(frag.GetDetailKeyField());
    const QStringList restart = RestartColumns(frag.GetGroupChangeTest());
    const QStringList view = ViewOrder(EffectiveOrderBy(where, c));
    const QString viewOnBalance = OrderColumns(view, QStringLiteral("B"));
    QStringList runOrder, second;
    if (const QString viewOnLines = OrderColumns(view, QStringLiteral("L")); !viewOnLines.isEmpty())
        runOrder << viewOnLines;
    for (const QString& column : SecondSort().split(QStringLiteral(", ")))
        second << QStringLiteral("L.") + column;
    runOrder += second;
    // Within a group the view's own columns are the group's (its account's
    // level code, its item's and statistic's codes, named from the keys the
    // group shares), so they do not order its lines; a caller's order is
    // kept whole.
    const QStringList lineOrder = OwnViewOrder(where, c) ? second : runOrder;
    // A line belongs to its group's index row, with details hidden to its
    // collecting key's.
    const QString lineMatch = c.hideDetail ? Match(collect)
                                           : Match(group) + QStringLiteral(" AND I.%1 IS NOT NULL").arg(detail);

    // The name step of warehouses writes the plant on the key rows, so with
    // a warehouse among the columns the key steps read the lines take it
    // from their key row.
    const bool plantOnKey = frag.GetSourceColumns().contains(QLatin1String("FTCode"));

    // Fixed values first, the frame's condition (quoted typed texts) last.
    Params p;
    p << qMakePair(QStringLiteral("@BeginPeriodID"), QString::number(c.periods.begin))
      << qMakePair(QStringLiteral("@EndPeriodID"), QString::number(c.periods.end))
      << qMakePair(QStringLiteral("@DueTag"), Flag(c.dueTag))
      << qMakePair(QStringLiteral("@CurrCode"),
                   BookBatch::SqlText(GLItemCaseBatches::ResolvedCurrency(c.currCode, c.systemCurrency)))
      << qMakePair(QStringLiteral("@CollectTag"), Flag(c.groupByRow || c.hideDetail))
      << qMakePair(QStringLiteral("@HideDetailTag"), Flag(c.hideDetail))
      << qMakePair(QStringLiteral("@CollectKey"), collect.join(QStringLiteral(", ")))
      << qMakePair(QStringLiteral("@GroupKey"), group.join(QStringLiteral(", ")))
      << qMakePair(QStringLiteral("@DetailKey"), detail)
      << qMakePair(QStringLiteral("@LineMatch"), lineMatch)
      << qMakePair(QStringLiteral("@IndexOrder"), viewOnBalance.isEmpty() ? QStringLiteral("B.AcctID") : viewOnBalance)
      << qMakePair(QStringLiteral("@RunPartition"), Qualified(restart, QStringLiteral("K")))
      << qMakePair(QStringLiteral("@LineOrder"), lineOrder.join(QStringLiteral(", ")))
      << qMakePair(QStringLiteral("@LineFTCode"), plantOnKey ? QStringLiteral("K.FTCode") : QStringLiteral("L.FTCode"))
      << qMakePair(QStringLiteral("@DocWhere"), frag.GetDocWhere());
    return p;
}

void RunBatch(BookBatch::BatchRunner& runner, const platform::ClientDataSet& where, const Conditions& c)
{
    runner.ClearMemo();
    runner.Run(ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
    const GLItemBalanceBatches::Conditions first = FirstConditions(c);
    const GLItemBalanceBatches::Book book = GLItemBalanceBatches::Book::DetailedLedger;
    runner.Run(GLItemBalanceBatches::FirstBatch(where, first, book));
    runner.Run(GLItemCaseBatches::FillOnce(SecondBatchText(where), SecondBatchParams(where, c)));
}

QString InitDataText()
{
    return TemplateOf("GLID_cmInitData.sql").trimmed() + QStringLiteral("\r\n") + GLItemBalanceBatches::InitDataText().trimmed();
}

QString ClearTableText() { return TemplateOf("GLID_cmClearTable.sql"); }

QString DropResultText()
{
    return BookBatch::DropTableText(kDetailed) + BookBatch::DropTableText(kNames);
}

} // namespace GLItemDetailedBatches
