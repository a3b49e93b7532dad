// The user records (QX_SysUser over T0010010), guarded row by row in the
// apply's transaction before anything is written: the stored password only
// in the hash form GetPassword answers, the reserved user and the last user
// kept, no escalation by a non-manager, the group's row locked, and the
// account condition composed here from the barred account codes.

#include "server/core/ServiceModule.h"
#include "server/core/ServiceSupport.h"

#include "controls/AccessCondition.h"
#include "platform/core/Errors.h"
#include "server/core/session/PasswordHash.h"
#include "server/core/rights/RightMap.h"
#include "platform/sql/SqlLiteral.h"

#include <QDebug>

#include <utility>

using platform::Variant;
using platform::sql::Statement;
using ServiceSupport::Text;

namespace {

// Compared without case and braces, as the user forms compare it.
bool IsReservedUser(const QString& userID)
{
    QString id = userID.trimmed();
    if (id.startsWith(u'{') && id.endsWith(u'}'))
        id = id.mid(1, id.size() - 2);
    return id.compare(QLatin1String(TZarnServiceNWA::ReservedUserID), Qt::CaseInsensitive) == 0;
}

bool SameUser(const QString& a, const QString& b)
{
    const auto bare = [](QString id) {
        id = id.trimmed();
        if (id.startsWith(u'{') && id.endsWith(u'}'))
            id = id.mid(1, id.size() - 2);
        return id.toLower();
    };
    return !a.trimmed().isEmpty() && bare(a) == bare(b);
}

// Values of the stored row and of the delta compared as the columns store
// them: flags as 0/1, numbers by value, texts as they are, empty alike.
QString Comparable(const Variant& v)
{
    if (v.IsEmpty())
        return QString();
    if (v.Type() == platform::VariantType::Boolean)
        return v.ToBool() ? QStringLiteral("1") : QStringLiteral("0");
    bool ok = false;
    const double d = v.ToString().toDouble(&ok);
    if (ok)
        return QString::number(d, 'g', 17);
    const QString t = v.ToString();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("1");
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    return t;
}

bool Truthy(const Variant& v)
{
    return Comparable(v) == u"1";
}

// A delta row's fields by name: index (-1 when the packet lacks it),
// whether the row assigns a value, and that value (Unassigned otherwise).
struct RowFields {
    TQXPacketDataSet& delta;
    int Index(const char* name) const { return delta.FieldIndex(QLatin1String(name)); }
    bool Assigned(const char* name) const
    {
        const int at = Index(name);
        return at >= 0 && !delta.NewValue(at).IsUnassigned();
    }
    Variant New(const char* name) const
    {
        const int at = Index(name);
        return at < 0 ? Variant() : delta.NewValue(at);
    }
};

} // namespace

QStringList TZarnServiceNWA::AccountCodes(const QString& caption)
{
    QStringList codes;
    for (const QString& part : QString(caption).replace(u',', u';').split(u';'))
        if (!part.trimmed().isEmpty())
            codes.append(part.trimmed());
    return codes;
}

// "LevelCode not like '<level code>%'" for every listed account that the
// chart holds, joined with AND: each listed account and every account below
// it is barred. Null without codes, empty when none of them exists.
Variant TZarnServiceNWA::ComposeAccountingLimit(const QString& caption)
{
    const QStringList codes = AccountCodes(caption);
    if (codes.isEmpty())
        return Variant::Null();
    QStringList marks;
    QList<Variant> values;
    for (const QString& code : codes) {
        marks.append(QStringLiteral("?"));
        values.append(Variant(code));
    }
    QStringList parts;
    Statement st = m_query->OpenStatement(QStringLiteral("SELECT LevelCode FROM T0102010 WHERE AcctCode IN (") +
                                              marks.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY LevelCode"),
                                          values);
    while (st.Next()) {
        const QString level = Text(st, "LevelCode");
        if (!level.isEmpty())
            parts.append(QStringLiteral("LevelCode not like ") + platform::sql::QuotedLiteral(level + u'%'));
    }
    return Variant(parts.join(QStringLiteral(" AND ")));
}

void TZarnServiceNWA::GuardUserWrites(TQXDataSetProvider& provider)
{
    provider.BeforeUpdateRecord = [this](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind, bool&) {
        CheckUserRow(delta, kind);
    };
    provider.AfterUpdateRecord = [this](TQXBaseProvider&, TQXPacketDataSet&, TUpdateKind kind) {
        if (kind == ukDelete || !m_pendingPassword)
            return;
        const auto [userID, password] = *std::exchange(m_pendingPassword, std::nullopt);
        m_query->ExecuteStatement(QStringLiteral("UPDATE T0010010 SET Password = ? WHERE UserID = ?"), {password, Variant(userID)});
    };
}

void TZarnServiceNWA::RefuseRow(const QString& text)
{
    m_lastError = text;
    throw platform::AccessError(text);
}

void TZarnServiceNWA::CheckUserRow(TQXPacketDataSet& delta, TUpdateKind kind)
{
    const auto refuse = [this](const QString& text) { RefuseRow(text); };
    const RowFields row{delta};
    const auto field = [&](const char* name) { return row.Index(name); };
    const auto assigned = [&](const char* name) { return row.Assigned(name); };
    const auto newValue = [&](const char* name) { return row.New(name); };

    const QString userID = kind == ukInsert ? newValue("UserID").ToString() : delta.OldValue(field("UserID")).ToString();
    if (field("UserID") < 0 || userID.trimmed().isEmpty())
        refuse(QStringLiteral("保存用户需要用户编号。"));
    if (kind == ukModify && assigned("UserID") && !SameUser(newValue("UserID").ToString(), userID))
        refuse(QStringLiteral("用户编号不可以修改。"));

    // One user save at a time: the reserved user's row is the lock, so the
    // name and last-user checks below see every committed save.
    m_query->ExecuteStatement(QStringLiteral("UPDATE T0010010 SET UserName = UserName WHERE UserID = ? OR UserID = ?"),
                              {Variant(QString::fromLatin1(ReservedUserID)),
                               Variant(u'{' + QString::fromLatin1(ReservedUserID).toUpper() + u'}')});

    RightMap::SessionLevels writer;
    writer.Load(*m_query, m_info.UserID);
    const bool manager = writer.Manager();

    // The stored row (modify, delete).
    QHash<QString, Variant> stored;
    static const char* const storedColumns[] = {"UserName",  "UserGroup",   "Manager",     "UserDocID",  "UserDocID2",
                                                "RightNUM",  "ModifyLimit", "CostShowLimit", "PriceShowLimit",
                                                "CTRDOCTOTAL", "MAXDOCTOTAL", "MAXDISC",    "CTRQTY",     "CTRCREDIT",
                                                "CTRPRICE",  "AccountingCaption", "DefValues"};
    if (kind != ukInsert) {
        QStringList names;
        for (const char* column : storedColumns)
            names.append(QString::fromLatin1(column));
        Statement st = m_query->OpenStatement(
            QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM T0010010 WHERE UserID = ?"),
            {Variant(userID)});
        if (!st.Next())
            refuse(QStringLiteral("用户记录不存在，可能已经被其他用户删除。"));
        for (const char* column : storedColumns)
            stored.insert(QString::fromLatin1(column).toLower(), st.Value(QString::fromLatin1(column)));
    }
    const auto storedValue = [&](const char* name) { return stored.value(QString::fromLatin1(name).toLower()); };
    // The column changes: an insert sets every column it brings, a modify
    // those whose new value differs from the stored one.
    const auto changes = [&](const char* name) {
        if (kind == ukInsert)
            return assigned(name) && !newValue(name).IsEmpty();
        return assigned(name) && Comparable(newValue(name)) != Comparable(storedValue(name));
    };
    const bool reserved = IsReservedUser(userID);
    const bool targetManager = kind != ukInsert && Truthy(storedValue("Manager"));

    if (kind == ukDelete) {
        if (reserved)
            refuse(QStringLiteral("此用户为系统保留用户，不可以被删除。"));
        if (!manager && targetManager)
            refuse(QStringLiteral("只有超级管理用户可以修改或删除超级管理用户。"));
        Statement st = m_query->OpenStatement(QStringLiteral("SELECT COUNT(*) FROM T0010010"), {});
        if (st.Next() && st.Value(0).ToInt() <= 1)
            refuse(QStringLiteral("不可以删除系统中唯一用户。"));
        return;
    }

    // The password only as GetPassword answers it (the hash form), or
    // empty for none; the stored one stays unless the row brings one. It is
    // written after the row (AfterUpdateRecord), in the same transaction.
    m_pendingPassword.reset();
    if (assigned("NewPassword")) {
        const Variant password = newValue("NewPassword");
        const QString text = password.IsEmpty() ? QString() : password.ToString();
        if (!text.isEmpty() && !PasswordHash::IsHashForm(text))
            refuse(QStringLiteral("用户密码必须是服务器加密后的形式，不能保存明文密码。"));
        m_pendingPassword = std::pair{userID, text.isEmpty() ? Variant::Null() : Variant(text)};
    }

    const QString name = (assigned("UserName") ? newValue("UserName") : storedValue("UserName")).ToString().trimmed();
    if (name.isEmpty())
        refuse(QStringLiteral("必须输入用户名称。"));
    {
        Statement st = m_query->OpenStatement(QStringLiteral("SELECT COUNT(*) FROM T0010010 WHERE UserName = ? AND UserID <> ?"),
                                              {Variant(name), Variant(userID)});
        if (st.Next() && st.Value(0).ToInt() > 0)
            refuse(QStringLiteral("保存错误，系统已经存在此用户名称。"));
    }

    if (reserved && kind == ukModify && (changes("Manager") || changes("UserGroup")))
        refuse(QStringLiteral("系统保留用户的超级管理用户标志和权限组不可以修改。"));

    const bool groupChanges = kind == ukInsert || changes("UserGroup");
    const Variant group = assigned("UserGroup") ? newValue("UserGroup") : storedValue("UserGroup");
    if (!manager) {
        if (reserved || targetManager)
            refuse(QStringLiteral("只有超级管理用户可以修改或删除超级管理用户。"));
        if (kind == ukInsert ? Truthy(newValue("Manager")) : changes("Manager"))
            refuse(QStringLiteral("只有超级管理用户可以设置超级管理用户。"));
        if (kind == ukModify && SameUser(userID, m_info.UserID)) {
            static const char* const own[] = {"UserGroup", "UserDocID", "UserDocID2", "RightNUM", "ModifyLimit",
                                              "CostShowLimit", "PriceShowLimit", "CTRDOCTOTAL", "MAXDOCTOTAL",
                                              "MAXDISC", "CTRQTY", "CTRCREDIT", "CTRPRICE", "AccountingCaption"};
            for (const char* column : own)
                if (changes(column))
                    refuse(QStringLiteral("不可以修改自己的权限组、凭证访问控制、权限码和控制参数。"));
        }
        if (groupChanges) {
            Statement st = m_query->OpenStatement(QStringLiteral("SELECT ObjType, RightValue FROM T0010021 WHERE UserGroup = ?"),
                                                  {group});
            while (st.Next()) {
                const int type = st.Value(0).ToInt();
                const int rank = RightMap::RankOfLevel(RightMap::LevelOfValue(st.Value(1).ToInt()));
                if (rank > RightMap::RankOfLevel(RightMap::LevelOfValue(writer.StoredValue(type))))
                    refuse(QStringLiteral("不能给用户超过自己用户组权限的权限组。"));
            }
        }
    }

    // The group's row is locked for the rest of the transaction, so a
    // concurrent delete of the group waits for this save or fails it.
    if (groupChanges && m_query->ExecuteStatement(QStringLiteral("UPDATE T0010020 SET UGDesc = UGDesc WHERE UserGroup = ?"),
                                                  {group}) == 0)
        refuse(QStringLiteral("用户权限组不存在，不能保存用户。"));

    // The account condition is the server's, from the codes, at every save.
    const int limitAt = field("AccountingLimit");
    const bool captionChanges = assigned("AccountingCaption");
    if (limitAt < 0) {
        if (captionChanges)
            refuse(QStringLiteral("保存限制访问科目代码需要科目条件字段。"));
        return;
    }
    const Variant caption = captionChanges ? newValue("AccountingCaption") : storedValue("AccountingCaption");
    delta.SetNewValue(limitAt, ComposeAccountingLimit(caption.IsEmpty() ? QString() : caption.ToString()));
}

// ------------------------------------------------------------ access definitions

// Definition rows (T0010030) and condition rows (T0010031), in the apply's
// transaction: definition 1 and its conditions never change; a non-manager
// changes no definition his own user points to; a definition in use is not
// deleted; a condition's AcceWhere and AcceDesc are composed here from its
// AcceIF over the structure of the object's data object, whatever the
// delta holds.
void TZarnServiceNWA::GuardAccessWrites(TQXDataSetProvider& provider, bool conditions)
{
    provider.BeforeUpdateRecord = [this, conditions](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind, bool&) {
        CheckAccessRow(delta, kind, conditions);
    };
    if (!conditions)
        provider.AfterUpdateRecord = [this](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind) {
            if (kind == ukDelete)
                m_query->ExecuteStatement(QStringLiteral("DELETE FROM T0010031 WHERE UserDocID = ?"),
                                          {delta.OldValue(delta.FieldIndex(QStringLiteral("UserDocID")))});
        };
}

void TZarnServiceNWA::CheckAccessRow(TQXPacketDataSet& delta, TUpdateKind kind, bool conditions)
{
    const auto refuse = [this](const QString& text) { RefuseRow(text); };
    const RowFields row{delta};
    const auto field = [&](const char* name) { return row.Index(name); };
    // The new value of a row being written, else the stored one.
    const auto value = [&](const char* name) {
        const int at = field(name);
        if (at < 0)
            return Variant();
        return kind == ukInsert || row.Assigned(name) ? delta.NewValue(at) : delta.OldValue(at);
    };
    const auto number = [&](const Variant& v) {
        bool ok = false;
        const int n = v.IsEmpty() ? 0 : v.ToString().toInt(&ok);
        return ok ? n : 0;
    };
    if (field("UserDocID") < 0 || (conditions && field("ObjType") < 0))
        refuse(RightMap::RefusalText());

    QList<int> touched;
    if (kind != ukInsert)
        touched.append(number(delta.OldValue(field("UserDocID"))));
    if (kind != ukDelete)
        touched.append(number(value("UserDocID")));
    for (int id : touched) {
        if (id == 1)
            refuse(QStringLiteral("内置的凭证访问控制不可以修改。"));
        if (id <= 0)
            refuse(QStringLiteral("凭证访问控制编号无效。"));
    }

    RightMap::SessionLevels writer;
    writer.Load(*m_query, m_info.UserID);
    if (!writer.Manager()) {
        Statement st = m_query->OpenStatement(QStringLiteral("SELECT UserDocID, UserDocID2 FROM T0010010 WHERE UserID = ?"),
                                              {Variant(m_info.UserID)});
        if (st.Next())
            for (int id : touched)
                if (id == st.Value(0).ToInt() || id == st.Value(1).ToInt())
                    refuse(QStringLiteral("不可以修改自己的凭证访问控制。"));
    }

    if (!conditions) {
        if (kind == ukDelete) {
            Statement st = m_query->OpenStatement(
                QStringLiteral("SELECT COUNT(*) FROM T0010010 WHERE UserDocID = ? OR UserDocID2 = ?"),
                {Variant(touched.first()), Variant(touched.first())});
            if (st.Next() && st.Value(0).ToInt() > 0)
                refuse(QStringLiteral("凭证访问控制已经被使用，不可以被删除。"));
            return;
        }
        if (value("UDDesc").ToString().trimmed().isEmpty())
            refuse(QStringLiteral("必须输入控制描述。"));
        return;
    }

    if (kind == ukDelete)
        return;
    {
        Statement st = m_query->OpenStatement(QStringLiteral("SELECT COUNT(*) FROM T0010030 WHERE UserDocID = ?"),
                                              {Variant(touched.last())});
        if (!st.Next() || st.Value(0).ToInt() == 0)
            refuse(QStringLiteral("凭证访问控制不存在，不能保存它的控制条件。"));
    }
    const int objType = number(value("ObjType"));
    QString dataObject;
    {
        Statement st = m_query->OpenStatement(QStringLiteral("SELECT DataObject FROM T0000050 WHERE ObjType = ?"),
                                              {Variant(objType)});
        if (st.Next())
            dataObject = Text(st, "DataObject").trimmed();
    }
    const TQXDataSetProvider* source = dataObject.isEmpty() ? nullptr : FindProvider(dataObject);
    if (!source)
        refuse(QStringLiteral("系统不支持对此对象进行凭证集的控制。"));

    const Variant ifValue = value("AcceIF");
    const QString xml = ifValue.IsEmpty() ? QString() : ifValue.ToString();
    if (xml.size() > AccessCondition::MaxPacketLength)
        refuse(QStringLiteral("定义对象访问控制条件太多，系统无法支持。"));
    const std::optional<QList<AccessCondition::Row>> rows = AccessCondition::RowsOfPacket(xml);
    if (!rows)
        refuse(QStringLiteral("访问控制条件的格式无效。"));

    // The structure: the data object's fields, no rows; captions from the
    // column catalogue where it has them.
    QHash<QString, AccessCondition::Column> structure;
    {
        Statement st = m_query->OpenStatement(
            QStringLiteral("SELECT * FROM (") + source->SQLText + QStringLiteral(") AS TSTRUCT WHERE 1=0"), {});
        (void)st.Next();   // the columns are known once the statement ran
        for (const platform::sql::ResultColumn& c : st.Columns())
            structure.insert(c.name, {AccessCondition::TypeNumber(c.type), QString()});
    }
    try {
        Statement st = EnvironmentQuery().OpenStatement(
            QStringLiteral("SELECT ColumnName, Caption FROM TDataObject WHERE DataObject = ?"), {Variant(dataObject)});
        while (st.Next())
            for (auto it = structure.begin(); it != structure.end(); ++it)
                if (it.key().compare(Text(st, "ColumnName"), Qt::CaseInsensitive) == 0 && it->caption.isEmpty())
                    it->caption = Text(st, "Caption");
    } catch (const platform::Error& e) {
        qInfo().noquote() << "access condition: no column captions for" << dataObject << ":" << e.Message();
    }
    const AccessCondition::Result composed = AccessCondition::Compose(*rows, structure);
    if (!composed.error.isEmpty())
        refuse(composed.error);
    if (composed.where.isEmpty())
        refuse(QStringLiteral("访问控制条件为空：没有控制条件的对象不保存控制条件行。"));
    const int whereAt = field("AcceWhere");
    const int descAt = field("AcceDesc");
    if (whereAt < 0 || descAt < 0)
        refuse(RightMap::RefusalText());
    delta.SetNewValue(whereAt, Variant(composed.where));
    delta.SetNewValue(descAt, Variant(composed.description));
}
