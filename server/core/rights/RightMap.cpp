#include "server/core/rights/RightMap.h"

#include "platform/sql/GatewayQuery.h"

#include <QRegularExpression>

#include <algorithm>

using platform::Variant;

namespace RightMap {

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
    if (rightValue < 0 || rightValue > 3)
        return false;
    const int at = position[rightValue];
    return at < rightPos.size() && rightPos.at(at) == u'1';
}

bool IsRightsTable(const QString& table)
{
    return table.compare(QLatin1String("T0010010"), Qt::CaseInsensitive) == 0
           || table.compare(QLatin1String("T0010020"), Qt::CaseInsensitive) == 0
           || table.compare(QLatin1String("T0010021"), Qt::CaseInsensitive) == 0;
}

bool IsServerOnlyTable(const QString& table)
{
    // The access definitions, their conditions (spliced into SQL at log-in)
    // and the default-value sets change only through their guarded providers.
    static const char* const userTables[] = {"T0010030", "T0010031", "T0010040"};
    for (const char* t : userTables)
        if (table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return IsRightsTable(table) || table.compare(QLatin1String("T0000000"), Qt::CaseInsensitive) == 0 ||
           table.compare(QLatin1String("T0100000"), Qt::CaseInsensitive) == 0;
}

ProviderRights ProviderRights::FromStored(const QString& rightTypes, const QString& rightRead, const QString& readTables,
                                         const QString& billRole, const QString& writeTables)
{
    ProviderRights r;
    const QString read = rightRead.trimmed();
    r.mapped = !read.isEmpty();
    r.guarded = read.compare(QLatin1String("guarded"), Qt::CaseInsensitive) == 0;
    const QString types = rightTypes.trimmed();
    if (types.startsWith(QLatin1String("group:"), Qt::CaseInsensitive)) {
        r.groupColumn = types.mid(6).trimmed();
    } else if (types.startsWith(QLatin1String("column:"), Qt::CaseInsensitive)) {
        r.column = types.mid(7).trimmed();
    } else {
        for (const QString& part : types.split(u',', Qt::SkipEmptyParts)) {
            QString number = part.trimmed();
            const bool readOnly = number.startsWith(QLatin1String("read "), Qt::CaseInsensitive);
            if (readOnly)
                number = number.mid(5).trimmed();
            bool ok = false;
            const int type = number.toInt(&ok);
            if (ok && type > 0)
                (readOnly ? r.readOnlyTypes : r.types).append(type);
        }
    }
    for (const QString& part : readTables.split(u',', Qt::SkipEmptyParts))
        r.readTables.append(part.trimmed());
    for (const QString& part : writeTables.split(u',', Qt::SkipEmptyParts)) {
        QString table = part.trimmed();
        const qsizetype open = table.indexOf(u'(');
        if (open > 0 && table.endsWith(u')')) {
            const QString column = table.mid(open + 1, table.size() - open - 2).trimmed();
            table = table.left(open).trimmed();
            if (!column.isEmpty())
                r.writeTypeColumns.insert(table.toLower(), column);
        }
        r.writeTables.append(table);
    }
    const qsizetype bar = billRole.indexOf(u'|');
    const QString role = billRole.left(bar).trimmed();
    if (bar >= 0) {
        const QString rest = billRole.mid(bar + 1).trimmed();
        if (rest.startsWith(QLatin1String("refuses:"), Qt::CaseInsensitive)) {
            static const QRegularExpression item(
                QStringLiteral("^(cancel|close|restore)(?:\\s+when\\s+([A-Za-z_][A-Za-z0-9_]*)='([^']*)')?$"));
            for (const QString& part : rest.mid(8).split(u',', Qt::SkipEmptyParts)) {
                const QRegularExpressionMatch m = item.match(part.trimmed());
                if (m.hasMatch())
                    r.stateRefusals.push_back({m.captured(1), m.captured(2), m.captured(3)});
            }
        }
    }
    if (role.compare(QLatin1String("header"), Qt::CaseInsensitive) == 0) {
        r.billHeader = true;
    } else if (role.startsWith(QLatin1String("lines:"), Qt::CaseInsensitive)) {
        r.billLines = true;
        r.billTable = role.mid(6).trimmed();
    }
    // A guarded definition that names nothing readable gives no rows.
    return r;
}

bool BillBookkeepingField(const QString& field)
{
    static constexpr QLatin1StringView fields[] = {
        QLatin1StringView("DocStatus"), QLatin1StringView("StatusDesc"), QLatin1StringView("PeriodID"),
        QLatin1StringView("Ratifier"), QLatin1StringView("RatifierID"), QLatin1StringView("ApproveDate"),
        QLatin1StringView("Modifier"), QLatin1StringView("ModifierID"), QLatin1StringView("ModifiyDate"),
        QLatin1StringView("JrnlID"), QLatin1StringView("DocAcctID"), QLatin1StringView("DebitAcctID"),
        QLatin1StringView("CreditAcctID"), QLatin1StringView("PostTotalFC"), QLatin1StringView("FactCostFC"),
        // The posting's cost written back into the lines it books.
        QLatin1StringView("PostPrice"), QLatin1StringView("PostTotal"),
        // The GL voucher's other sign-offs (its 2101 hooks check who signs).
        QLatin1StringView("ApproveTag"), QLatin1StringView("CheckTag"), QLatin1StringView("Checker"),
        QLatin1StringView("CheckerID"), QLatin1StringView("CheckerDate"), QLatin1StringView("CashierID"),
        QLatin1StringView("CashierName"), QLatin1StringView("CashierDate"),
        // Period-end runs: the reversal marks of a GL voucher (also of a
        // posted one) and a recurring template's next due day.
        QLatin1StringView("Reverse"), QLatin1StringView("ReverseTag"), QLatin1StringView("ReverseDate"),
        QLatin1StringView("CancelDate"), QLatin1StringView("NextDate")};
    // The test runs for every changed field of every modified bill row, so
    // it answers what Qt's case-insensitive compare answers without its
    // Unicode folding wherever that folding cannot matter. The compare folds
    // one UTF-16 unit against one Latin-1 character and answers equal only
    // for equal lengths, so a name of another length never matches; an
    // ASCII unit folds to its ASCII lower case only, so an all-ASCII field
    // is decided by ASCII folding. A field with a unit outside ASCII (U+017F
    // folds to 's', U+212A to 'k') goes to the compare itself.
    const qsizetype size = field.size();
    const char16_t* const units = reinterpret_cast<const char16_t*>(field.utf16());
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    const bool ascii = std::all_of(units, units + size, [](char16_t c) { return c < 0x80; });
    for (const QLatin1StringView name : fields) {
        if (name.size() != size)
            continue;
        if (!ascii) {
            if (field.compare(name, Qt::CaseInsensitive) == 0)
                return true;
            continue;
        }
        qsizetype i = 0;
        while (i < size && lower(units[i]) == lower(char16_t(uchar(name.data()[i]))))
            ++i;
        if (i == size)
            return true;
    }
    return false;
}

QString BillWriteRefusal(const BillWrite& write, int level, bool modifyLimit, const QString& userID)
{
    const bool full = level == FullLevel;
    if (!full && level != DraftLevel)
        return RefusalText();
    const QString& stored = write.storedStatus;
    const auto is = [](const QString& status, const char* code) { return status == QLatin1String(code); };
    // A new header has no stored maker; a line added to a stored bill changes it.
    const bool newBill = write.part == BillPart::Header && write.kind == BillWrite::Insert;
    const bool otherMaker = modifyLimit && !newBill && !write.storedMakerID.isEmpty() &&
                            write.storedMakerID.compare(userID, Qt::CaseInsensitive) != 0;

    if (write.part == BillPart::Header) {
        if (write.kind == BillWrite::Insert)
            return full || is(write.newStatus, "CG") ? QString() : RefusalText();
        if (write.kind == BillWrite::Delete) {
            if (!is(stored, "CG"))
                return QStringLiteral("只有草稿状态的凭证可以删除。");
            return otherMaker ? ModifyLimitText() : QString();
        }
    }
    // A line inserted or deleted, or a field of content changed.
    const bool contentWrite =
        write.contentChanged || (write.part == BillPart::Lines && write.kind != BillWrite::Modify);
    if (contentWrite) {
        if (is(stored, "CL") || is(stored, "CA"))
            return QStringLiteral("已关闭或已作废的凭证不能修改。");
        if ((is(stored, "AC") || is(stored, "CH")) && !full)
            return RefusalText();
        if (otherMaker)
            return ModifyLimitText();
    }
    if (write.part == BillPart::Lines || write.newStatus == stored)
        return {};
    // A change of state: to "AC" from any state only at the approval level.
    const QString& to = write.newStatus;
    if (is(to, "CA") || is(to, "CL"))
        return {};
    return full ? QString() : RefusalText();
}

QString StateCommandOf(const QString& storedStatus, const QString& newStatus)
{
    if (newStatus == storedStatus)
        return {};
    if (newStatus == QLatin1String("CA"))
        return QStringLiteral("cancel");
    if (newStatus == QLatin1String("CL"))
        return QStringLiteral("close");
    if (storedStatus == QLatin1String("CA"))
        return QStringLiteral("restore");
    return {};
}

QString StateCommandRefusalText(const QString& command)
{
    const QString verb = command == QLatin1String("cancel")  ? QStringLiteral("作废")
                         : command == QLatin1String("close") ? QStringLiteral("关闭")
                                                             : QStringLiteral("恢复");
    return QStringLiteral("此类凭证不可以%1。").arg(verb);
}

bool ApprovalTagColumn(int objType, QString& table, QString& column)
{
    const char* purchase = nullptr;
    const char* sales = nullptr;
    switch (objType) {
    case 3301: purchase = "OrderTag"; break;
    case 3302: case 3304: purchase = "ReceiptTag"; break;
    case 3303: case 3307: purchase = "InvoiceTag"; break;
    case 8101: sales = "OrderTag"; break;
    case 8102: case 8104: case 8106: sales = "DeliveryTag"; break;
    case 8103: case 8107: case 8109: sales = "InvoiceTag"; break;
    case 8105: sales = "QuotationTag"; break;
    default: return false;
    }
    table = purchase ? QStringLiteral("T0001001") : QStringLiteral("T0001002");
    column = QLatin1String(purchase ? purchase : sales);
    return true;
}

QString ApprovalLimitRefusal(int objType, const ApprovalLimits& limits, bool hasDocTotal, double docTotal,
                             bool hasDiscSum, double discSum)
{
    static const int totalTypes[] = {3301, 3302, 3303, 3304, 3305, 3307, 3312, 8101, 8102,
                                     8103, 8104, 8105, 8106, 8107, 8109, 8112};
    static const int discTypes[] = {8101, 8102, 8103, 8104, 8105, 8106, 8107, 8109, 8112};
    const auto among = [objType](const auto& types) {
        return std::find(std::begin(types), std::end(types), objType) != std::end(types);
    };
    if (limits.ctrDocTotal && (!limits.hasTag || limits.tag) && among(totalTypes) && hasDocTotal &&
        docTotal > limits.maxDocTotal)
        return QStringLiteral("最大金额限制，不能对此凭证进行确认操作。");
    const double discLimit = limits.hasTag && !limits.tag ? 0.0 : limits.maxDisc;
    if (discLimit > 0 && limits.discPrcntLimit && among(discTypes) && hasDiscSum && discSum > discLimit)
        return QStringLiteral("最大折扣限制，不能对此凭证进行确认操作。");
    return {};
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
    if (known) {
        platform::sql::Statement st = query.OpenStatement(
            QStringLiteral("SELECT ObjType, RightValue FROM T0010021 WHERE UserGroup = ?"), {Variant(m_userGroup)});
        while (st.Next()) {
            const int value = st.Value(1).IsEmpty() ? 0 : st.Value(1).ToInt();
            const int level = LevelOfValue(value);
            if (level != NoLevel) {
                m_levels.insert(st.Value(0).ToInt(), level);
                m_values.insert(st.Value(0).ToInt(), value);
            }
        }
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
    if (!rights.guarded && rights.groupColumn.isEmpty())
        return sql;
    const QString head = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") AS TR") + providerName +
                         QStringLiteral(" WHERE ");
    if (!rights.groupColumn.isEmpty())
        return head + QStringLiteral("TR") + providerName + u'.' + rights.groupColumn + QStringLiteral(" = ") +
               QString::number(levels.UserGroup());
    if (!rights.column.isEmpty()) {
        const QList<int> types = levels.TypesWithLevel();
        if (types.isEmpty())
            return head + QStringLiteral("1=0");
        QStringList numbers;
        for (int type : types)
            numbers.append(QString::number(type));
        return head + QStringLiteral("TR") + providerName + u'.' + rights.column + QStringLiteral(" IN (") +
               numbers.join(u',') + u')';
    }
    return levels.ReadsAny(rights.types) || levels.ReadsAny(rights.readOnlyTypes) ? sql : head + QStringLiteral("1=0");
}

} // namespace RightMap
