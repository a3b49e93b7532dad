// The writes of the orders' advance lists, the receipt notices
// (QX_FINListGathpre, T0230440) and the payment requests (QX_FINListPaypre,
// T0220440): the list only withdraws a notice or request. A delta row may change nothing but ItStatus, and only
// to "A"; inserts and deletes are refused. The status the list showed (the
// old value) must still be the notice's computed status, else another user
// changed it; the notice row of T0230440 is then written with that status,
// so that the resolver's update (ItStatus in its condition) sets "A" on
// exactly that row. Two sessions withdrawing one notice at once meet on the
// row's key: the later one fails and its transaction rolls back.

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "server/core/ServiceModule.h"
#include "server/core/ServiceSupport.h"

using platform::Variant;
using platform::sql::Statement;

namespace {

const QString kChanged = QStringLiteral("数据已被使用，或其他用户已修改数据。");

} // namespace

void TZarnServiceNWA::GuardAdvanceNoticeWrites(TQXDataSetProvider& provider, const QString& table, const QString& word)
{
    const TQXDataSetProvider* self = &provider;
    provider.BeforeUpdateRecord = [this, self, table, word](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind,
                                                            bool&) {
        if (kind != ukModify)
            RefuseRow(word + QStringLiteral("只能撤销，不能新增或删除。"));
        const int status = delta.FieldIndex(QStringLiteral("ItStatus"));
        for (int i = 0; i < delta.FieldCount(); ++i)
            if (i != status && !delta.NewValue(i).IsUnassigned())
                RefuseRow(word + QStringLiteral("只能撤销，不能修改“%1”。").arg(delta.FieldDef(i).name));
        if (status < 0 || delta.NewValue(status).IsUnassigned() || delta.NewValue(status).ToString() != u"A")
            RefuseRow(word + QStringLiteral("只能撤销。"));
        const int entryField = delta.FieldIndex(QStringLiteral("DocEntry"));
        const int itField = delta.FieldIndex(QStringLiteral("DocIt"));
        if (entryField < 0 || delta.OldValue(entryField).IsEmpty())
            RefuseRow(kChanged);
        const Variant docEntry = delta.OldValue(entryField);
        const Variant docIt = itField < 0 || delta.OldValue(itField).IsEmpty() ? Variant(0) : delta.OldValue(itField);
        const QString shown = delta.OldValue(status).ToString();
        {
            Statement now = m_query->OpenStatement(
                QStringLiteral("SELECT ItStatus FROM (%1) G WHERE DocEntry = ? AND DocIt = ?").arg(m_providerSource.value(self)),
                {docEntry, docIt});
            if (!now.Next() || now.Value(0).ToString() != shown || shown == u"A" || shown == u"C")
                RefuseRow(kChanged);
        }
        bool exists = false;
        {
            Statement kept = m_query->OpenStatement(
                QStringLiteral("SELECT ItStatus FROM %1 WHERE DocEntry = ? AND DocIt = ?").arg(table), {docEntry, docIt});
            exists = kept.Next();
        }
        if (exists)
            m_query->ExecuteStatement(QStringLiteral("UPDATE %1 SET ItStatus = ? WHERE DocEntry = ? AND DocIt = ?").arg(table),
                                      {Variant(shown), docEntry, docIt});
        else
            m_query->ExecuteStatement(QStringLiteral("INSERT INTO %1 (DocEntry, DocIt, ItStatus) VALUES (?, ?, ?)").arg(table),
                                      {docEntry, docIt, Variant(shown)});
    };
}
