// The server's rule over the module tree (SYS_SMModuleTree, T0000111). The
// tree lies in the system database that every account set shares, so who
// may write a row is decided here and not only by the console's buttons.
// Each row is checked against the row as stored, never against the old
// values the client sent; a refused row makes the apply fail, and with the
// console's maximum of 0 errors the provider's transaction rolls the whole
// delta back.

#include "platform/core/Errors.h"
#include "server/core/ServiceModule.h"
#include "server/core/ServiceSupport.h"

#include <QHash>

#include <optional>

using platform::Variant;
using platform::sql::Statement;

namespace {

const QString PersonalFolder = QStringLiteral("{5C30F43F-10B2-404F-AAC3-2974162C0FB1}");
const QString SystemNode = QStringLiteral("{E9E9AEA1-3BE0-48E2-B653-438D89803FF7}");

const QStringList Columns{QStringLiteral("NodeID"),    QStringLiteral("ParentID"),    QStringLiteral("UserID"),
                          QStringLiteral("NodeDesc"),  QStringLiteral("MCode"),       QStringLiteral("Sort"),
                          QStringLiteral("UICommand"), QStringLiteral("CommandData"), QStringLiteral("ParaStr"),
                          QStringLiteral("ObjType"),   QStringLiteral("DType"),       QStringLiteral("PackNo"),
                          QStringLiteral("InnerUse")};

const QString NotOwnText = QStringLiteral("只能修改自己的模块节点，公共节点只有系统管理员可以修改。");
const QString FixedDeleteText = QStringLiteral("固定节点不能删除。");
const QString FixedMoveText = QStringLiteral("固定节点不能移动到其他节点下。");
const QString PublicUnderPersonalText = QStringLiteral("“我的模块”目录下只能建立个人节点。");
const QString MissingText = QStringLiteral("模块节点不存在，可能已被其他用户删除。");
const QString KeyChangeText = QStringLiteral("模块节点的编号不能修改。");

// A value as text for comparing: empty values alike, Booleans as 0/1.
QString Compared(const Variant& v)
{
    if (v.IsEmpty())
        return QStringLiteral("\x01");
    if (v.Type() == platform::VariantType::Boolean)
        return v.ToBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.ToString().trimmed();
}

QString Id(const Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

bool SameId(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void TZarnServiceNWA::CheckModuleTreeRow(TQXPacketDataSet& delta, TUpdateKind kind)
{
    const auto fieldValue = [&](const QString& column, bool wantNew) -> std::optional<Variant> {
        const int index = delta.FieldIndex(column);
        if (index < 0)
            return std::nullopt;
        const Variant v = wantNew ? delta.NewValue(index) : delta.OldValue(index);
        if (v.IsUnassigned())
            return std::nullopt;
        return v;
    };

    // The stored row of a change or delete, by the key the client names.
    QHash<QString, Variant> stored;
    QString key;
    if (kind == ukInsert) {
        key = Id(fieldValue(QStringLiteral("NodeID"), true).value_or(Variant::Null()));
    } else {
        key = Id(fieldValue(QStringLiteral("NodeID"), false).value_or(Variant::Null()));
        OpenSystemConnection();
        platform::sql::GatewayQuery query(*m_sysConnection, *m_sysRewriter);
        Statement st = query.OpenStatement(QStringLiteral("SELECT * FROM T0000111 WHERE NodeID = ?"), {Variant(key)});
        if (!st.Next())
            throw platform::DataError(MissingText);
        for (const QString& column : Columns)
            stored.insert(column, st.Value(column));
    }
    // The row as it is to be stored.
    QHash<QString, Variant> next;
    if (kind != ukDelete) {
        for (const QString& column : Columns) {
            const std::optional<Variant> v = fieldValue(column, true);
            next.insert(column, v ? *v : kind == ukInsert ? Variant::Null() : stored.value(column));
        }
        if (kind == ukModify && !SameId(Id(next.value(QStringLiteral("NodeID"))), key))
            throw platform::DataError(KeyChangeText);
    }

    std::optional<bool> manager;
    const auto mayWrite = [&](const QString& owner) {
        if (owner.isEmpty()) {
            if (!manager)
                manager = IsManager();
            return *manager;
        }
        return SameId(owner, m_info.UserID);
    };
    const bool fixed = SameId(key, PersonalFolder) || SameId(key, SystemNode);

    if (kind == ukDelete) {
        if (fixed)
            throw platform::DataError(FixedDeleteText);
        if (!mayWrite(Id(stored.value(QStringLiteral("UserID")))))
            throw platform::DataError(NotOwnText);
        return;
    }
    if (kind == ukModify) {
        if (fixed && !SameId(Id(stored.value(QStringLiteral("ParentID"))), Id(next.value(QStringLiteral("ParentID")))))
            throw platform::DataError(FixedMoveText);
        bool captionOnly = SameId(key, PersonalFolder);
        for (const QString& column : Columns)
            if (captionOnly && column != u"NodeDesc" && Compared(stored.value(column)) != Compared(next.value(column)))
                captionOnly = false;
        if (!captionOnly && (!mayWrite(Id(stored.value(QStringLiteral("UserID")))) ||
                             !mayWrite(Id(next.value(QStringLiteral("UserID"))))))
            throw platform::DataError(NotOwnText);
    } else if (!mayWrite(Id(next.value(QStringLiteral("UserID"))))) {
        throw platform::DataError(NotOwnText);
    }
    if (Id(next.value(QStringLiteral("UserID"))).isEmpty() &&
        SameId(Id(next.value(QStringLiteral("ParentID"))), PersonalFolder))
        throw platform::DataError(PublicUnderPersonalText);
}
