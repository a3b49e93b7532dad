/*
 * Turns the stored right values of a user's group into levels per object type and applies them to
 * a provider's SELECT. SessionLevels::Load replaces whatever was read before, so the answers are
 * as of its last call. ReadableSql joins those levels with the rights parsed by FromStored and
 * either leaves the statement alone, limits it by a type column or makes it return no rows.
 */
#include "server/core/RightMap.h"

#include "platform/sql/GatewayQuery.h"

#include <algorithm>

using platform::Variant;

namespace Rights {

// The stored values are not in order of strength: 1 is full, 3 is draft and 2 is read only. Any
// other number gives NoLevel, so an unexpected value grants nothing.
int LevelOfValue(int rightValue)
{
    switch (rightValue) {
    case 1: return FullLevel;
    case 3: return DraftLevel;
    case 2: return ReadLevel;
    default: return NoLevel;
    }
}

int RankOfLevel(int level)
{
    switch (level) {
    case FullLevel: return 3;
    case DraftLevel: return 2;
    case ReadLevel: return 1;
    default: return 0;
    }
}

bool RightPosAllows(const QString& rightPos, int rightValue)
{
    // Positions: 1 none (0), 2 full (1), 3 read only (2), 4 draft (3).
    static const int position[] = {0, 1, 2, 3};
    // The value indexes the array below, so it has to be checked first.
    if (rightValue < 0 || rightValue > 3)
        return false;
    const int at = position[rightValue];
    // With "0101" the value 1 reads index 1 and is allowed, and the value 2 reads index 2 and is
    // refused. A text too short for the position refuses as well.
    return at < rightPos.size() && rightPos.at(at) == u'1';
}

bool IsRightsTable(const QString& table)
{
    return table.compare(QLatin1String("T0010010"), Qt::CaseInsensitive) == 0
           || table.compare(QLatin1String("T0010020"), Qt::CaseInsensitive) == 0
           || table.compare(QLatin1String("T0010021"), Qt::CaseInsensitive) == 0;
}

ProviderRights ProviderRights::FromStored(const QString& rightTypes, const QString& rightRead, const QString& readTables)
{
    ProviderRights r;
    const QString read = rightRead.trimmed();
    // Any non-blank text makes the provider mapped, but only the word "guarded" makes ReadableSql
    // restrict it.
    r.mapped = !read.isEmpty();
    r.guarded = read.compare(QLatin1String("guarded"), Qt::CaseInsensitive) == 0;
    const QString types = rightTypes.trimmed();
    if (types.startsWith(QLatin1String("column:"), Qt::CaseInsensitive)) {
        r.column = types.mid(7).trimmed();
    } else {
        // Parts that are not positive whole numbers are dropped: "12, x, 0, 15" gives 12 and 15.
        for (const QString& part : types.split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int type = part.trimmed().toInt(&ok);
            if (ok && type > 0)
                r.types.append(type);
        }
    }
    for (const QString& part : readTables.split(u',', Qt::SkipEmptyParts))
        r.readTables.append(part.trimmed());
    // A guarded definition that names nothing readable gives no rows.
    return r;
}

void SessionLevels::Load(platform::sql::GatewayQuery& query, const QString& userID)
{
    m_levels.clear();
    m_values.clear();
    m_manager = false;
    m_userGroup = 0;
    bool known = false;
    {
        platform::sql::Statement st =
            query.OpenStatement(QStringLiteral("SELECT UserGroup, Manager FROM T0010010 WHERE UserID = ?"), {Variant(userID)});
        if (st.Next()) {
            known = true;
            m_userGroup = st.Value(0).IsEmpty() ? 0 : st.Value(0).ToInt();
            m_manager = !st.Value(1).IsEmpty() && st.Value(1).ToBool();
        }
    }
    // An unknown user keeps no levels at all. Without this test such a user would get the rights
    // stored for group 0.
    if (known) {
        platform::sql::Statement st = query.OpenStatement(
            QStringLiteral("SELECT ObjType, RightValue FROM T0010021 WHERE UserGroup = ?"), {Variant(m_userGroup)});
        while (st.Next()) {
            const int value = st.Value(1).IsEmpty() ? 0 : st.Value(1).ToInt();
            const int level = LevelOfValue(value);
            // Types without a level are left out, because TypesWithLevel takes every key of the
            // map as readable.
            if (level != NoLevel) {
                m_levels.insert(st.Value(0).ToInt(), level);
                m_values.insert(st.Value(0).ToInt(), value);
            }
        }
        // Runs after the group's rows so that full access replaces a lower level stored for the
        // two lists; m_values does not get these entries.
        if (m_manager) {
            m_levels.insert(UserListType, FullLevel);
            m_levels.insert(UserGroupListType, FullLevel);
        }
    }
    loaded = true;
}

int SessionLevels::Level(int objType) const
{
    return m_levels.value(objType, NoLevel);
}

bool SessionLevels::ReadsAny(const QList<int>& types) const
{
    return std::any_of(types.begin(), types.end(), [this](int type) { return Level(type) != NoLevel; });
}

QList<int> SessionLevels::TypesWithLevel() const
{
    QList<int> types = m_levels.keys();
    std::sort(types.begin(), types.end());
    return types;
}

QString ReadableSql(const QString& sql, const QString& providerName, const ProviderRights& rights,
                    const SessionLevels& levels)
{
    if (!rights.guarded)
        return sql;
    const QString head = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") AS TR") + providerName +
                         QStringLiteral(" WHERE ");
    if (!rights.column.isEmpty()) {
        const QList<int> types = levels.TypesWithLevel();
        // An empty IN list is not valid SQL, so a user without levels gets a condition that is
        // never true; the result keeps its columns but has no rows.
        if (types.isEmpty())
            return head + QStringLiteral("1=0");
        QStringList numbers;
        for (int type : types)
            numbers.append(QString::number(type));
        return head + QStringLiteral("TR") + providerName + u'.' + rights.column + QStringLiteral(" IN (") +
               numbers.join(u',') + u')';
    }
    // One readable type opens the whole statement. An empty type list reads nothing and gives no
    // rows.
    return levels.ReadsAny(rights.types) ? sql : head + QStringLiteral("1=0");
}

} // namespace Rights
