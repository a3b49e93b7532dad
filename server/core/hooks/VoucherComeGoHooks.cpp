#include "server/core/hooks/VoucherComeGoHooks.h"

#include "server/core/hooks/DocumentHooks.h"
#include "server/routines/ComeGoUndo.h"

#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/sql/Connection.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>

#include <memory>

using platform::Variant;
using platform::sql::Connection;
using platform::sql::Statement;

namespace VoucherComeGoHooks {

namespace {

// Line DocIt -> its cleared columns as one text.
using LineImages = QMap<int, QByteArray>;

QString StashKey(int docEntry)
{
    return QStringLiteral("2101:comego:%1").arg(docEntry);
}

// The first columns of ClearedColumns are the amounts.
constexpr int AmountColumns = 4;

// A value as the line means it: amounts by value with none as 0 (100 and
// 100.000000 are one amount), ids and codes with 0, NULL and blanks as none.
QString Normal(const Variant& v, bool amount)
{
    if (amount)
        return platform::Decimal::FromVariant(v).ToString();
    if (v.IsEmpty())
        return {};
    if (v.Type() == platform::VariantType::String)
        return v.ToString().trimmed();
    const QString number = platform::Decimal::FromVariant(v).ToString();
    return number == u"0" ? QString() : number;
}

// The lines of docEntry (only those with history rows when `cleared`),
// DocIt first, then ClearedColumns.
LineImages ReadLines(Connection& connection, int docEntry, bool cleared)
{
    QStringList columns;
    for (const QString& column : QString::fromLatin1(ClearedColumns).split(QStringLiteral(", ")))
        columns.append(QStringLiteral("L.") + column);
    Statement st = connection.Query(
        QStringLiteral("SELECT L.DocIt, ") + columns.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM T0210120 L WHERE L.DocEntry = ?") +
            (cleared ? QStringLiteral(" AND EXISTS (SELECT 1 FROM T0210191 H WHERE H.DocEntry = L.DocEntry AND "
                                      "H.DocIt = L.DocIt)")
                     : QString()),
        {Variant(docEntry)});
    LineImages lines;
    while (st.Next()) {
        QByteArray image;
        for (int i = 1; i < st.ColumnCount(); ++i) {
            image += Normal(st.Value(i), i <= AmountColumns).toUtf8();
            image += '\x1f';
        }
        lines.insert(st.Value(0).ToInt(), image);
    }
    return lines;
}

} // namespace

void NoteClearedLines(Connection& connection, int docEntry)
{
    DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
    if (!stash)
        return;
    LineImages cleared = ReadLines(connection, docEntry, true);
    if (!cleared.isEmpty())
        stash->Put(StashKey(docEntry), std::make_shared<const LineImages>(std::move(cleared)));
}

int UndoChangedLines(Connection& connection, int docEntry)
{
    DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
    if (!stash)
        return 0;
    const auto stored = std::static_pointer_cast<const LineImages>(stash->Take(StashKey(docEntry)));
    if (!stored)
        return 0;
    const LineImages applied = ReadLines(connection, docEntry, false);
    QStringList changed;
    for (auto it = stored->cbegin(); it != stored->cend(); ++it)
        if (applied.value(it.key()) != it.value())   // deleted, or changed where it was cleared
            changed.append(QString::number(it.key()));
    if (changed.isEmpty())
        return 0;
    const QString lines = changed.join(u',');
    QList<int> writeOffs;
    {
        Statement st = connection.Query(QStringLiteral("SELECT DISTINCT ComeAndGoCheckID FROM T0210191 WHERE DocEntry = ? "
                                                       "AND DocIt IN (%1) AND ComeAndGoCheckID IS NOT NULL "
                                                       "ORDER BY ComeAndGoCheckID")
                                            .arg(lines),
                                        {Variant(docEntry)});
        while (st.Next())
            writeOffs.append(st.Value(0).ToInt());
    }
    for (int id : writeOffs) {
        ComeGoUndo::Selection selection;
        selection.kind = ComeGoUndo::Selection::Kind::WriteOff;
        selection.checkID = id;
        ComeGoUndo::Run(connection, selection);
    }
    // The undo lowered the lines by their rows; a line the save rewrote
    // (its cleared amounts not the stored ones) is open with none left.
    connection.Execute(QStringLiteral("UPDATE T0210120 SET ItBalance = NULL, ItBalanceFC = NULL, ComeAndGoTag = 0 "
                                      "WHERE DocEntry = ? AND DocIt IN (%1) AND NOT EXISTS (SELECT 1 FROM T0210191 H "
                                      "WHERE H.DocEntry = T0210120.DocEntry AND H.DocIt = T0210120.DocIt)")
                           .arg(lines),
                       {Variant(docEntry)});
    return int(writeOffs.size());
}

} // namespace VoucherComeGoHooks
