#include "controls/AccessCondition.h"
#include "platform/sql/SqlLiteral.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"

#include <cmath>

namespace AccessCondition {

namespace {

using platform::FieldType;

struct Token {
    const char* token;
    const char* name;
};
// In the order the values are tried.
const Token Tokens[] = {{"[#EMPID#]", "职员ID"},      {"[#EMPCODE#]", "职员号"},   {"[#DEPTID#]", "部门ID"},
                        {"[#DEPTCODE#]", "部门号"},   {"[#USERID#]", "用户ID"},    {"[#RIGHTNUM#]", "权限码"},
                        {"[#FTCODE#]", "场所号"},     {"[#SOCODE#]", "销售部门号"}, {"[#POCODE#]", "采购部门号"},
                        {"[#WHCODE#]", "仓库代码"},   {"[#PLINEID#]", "生产线ID"}, {"[#PLCODE#]", "生产线代码"}};

QString Quoted(const QString& text)
{
    return platform::sql::QuotedLiteral(text);
}

bool IsTextType(int n)
{
    return n == 1 || n == 23 || n == 24 || n == 16 || n == 38 || n == 35;
}

bool IsDateTimeText(const QString& v)
{
    if (platform::DateTime::Parse(v))
        return true;
    for (const char* format : {"HH:mm:ss", "HH:mm", "H:mm", "H:mm:ss"})
        if (QTime::fromString(v, QLatin1String(format)).isValid())
            return true;
    return false;
}

QString RowError(int n, const char* what)
{
    return QStringLiteral("第 %1 行筛选值为无效%2。").arg(n).arg(QString::fromUtf8(what));
}

} // namespace

int TypeNumber(FieldType type)
{
    switch (type) {
    case FieldType::String: return 1;
    case FieldType::SmallInt: return 2;
    case FieldType::Integer: return 3;
    case FieldType::Word: return 4;
    case FieldType::Boolean: return 5;
    case FieldType::Float: return 6;
    case FieldType::Currency: return 7;
    case FieldType::BCD: return 8;
    case FieldType::Date: return 9;
    case FieldType::Time: return 10;
    case FieldType::DateTime: return 11;
    case FieldType::Bytes: return 12;
    case FieldType::VarBytes: return 13;
    case FieldType::AutoInc: return 14;
    case FieldType::Blob: return 15;
    case FieldType::Memo: return 16;
    case FieldType::FixedChar: return 23;
    case FieldType::WideString: return 24;
    case FieldType::LargeInt: return 25;
    case FieldType::Guid: return 35;
    case FieldType::FMTBcd: return 37;
    case FieldType::WideMemo: return 38;
    default: return 0;
    }
}

const QList<std::pair<QString, QString>>& Relations()
{
    static const QList<std::pair<QString, QString>> relations{
        {QStringLiteral("="), QStringLiteral("等于")},       {QStringLiteral("Like"), QStringLiteral("包含")},
        {QStringLiteral("LLike"), QStringLiteral("左包含")}, {QStringLiteral("RLike"), QStringLiteral("右包含")},
        {QStringLiteral(">"), QStringLiteral("大于")},       {QStringLiteral("<"), QStringLiteral("小于")},
        {QStringLiteral("<>"), QStringLiteral("不等于")},    {QStringLiteral(">="), QStringLiteral("大于等于")},
        {QStringLiteral("<="), QStringLiteral("小于等于")}};
    return relations;
}

std::optional<std::pair<QString, QString>> Parameter(const QString& value)
{
    const QString upper = value.toUpper();
    for (const Token& t : Tokens) {
        const QString token = QString::fromLatin1(t.token);
        const QString name = QString::fromUtf8(t.name);
        const QString bracketed = QStringLiteral("[#") + name + QStringLiteral("#]");
        if (upper == token || upper == token.mid(1, token.size() - 2) || value == name || value == bracketed)
            return std::pair{token, bracketed};
    }
    return std::nullopt;
}

Result Compose(const QList<Row>& rows, const QHash<QString, Column>& structure)
{
    Result r;
    QHash<QString, Column> byLower;
    QHash<QString, QString> spelling;
    for (auto it = structure.cbegin(); it != structure.cend(); ++it) {
        byLower.insert(it.key().toLower(), it.value());
        spelling.insert(it.key().toLower(), it.key());
    }
    int n = 0;
    for (const Row& row : rows) {
        ++n;
        QString v = row.value.trimmed();
        QString shown = v;
        if (const auto p = Parameter(v)) {
            v = p->first;
            shown = p->second;
        }
        const QString fieldName = row.fieldName.trimmed();
        const QString relation = row.relation.trimmed();
        if (fieldName.isEmpty() || relation.isEmpty() || v.isEmpty())
            continue;
        const auto column = byLower.constFind(fieldName.toLower());
        if (column == byLower.cend()) {
            r.error = QStringLiteral("第 %1 行控制项“%2”不是数据对象的字段。").arg(n).arg(fieldName);
            return r;
        }
        const auto rel = std::find_if(Relations().cbegin(), Relations().cend(),
                                      [&](const auto& x) { return x.first.compare(relation, Qt::CaseInsensitive) == 0; });
        if (rel == Relations().cend()) {
            r.error = QStringLiteral("第 %1 行控制关系“%2”无效。").arg(n).arg(relation);
            return r;
        }
        const QString ifValue = rel->first;
        const bool like = ifValue == u"Like" || ifValue == u"LLike" || ifValue == u"RLike";
        const QString op = like ? QStringLiteral("Like") : ifValue;
        const QString field = spelling.value(fieldName.toLower());
        const int type = column->typeNumber;

        QString valuePart;
        if (type == 1) {
            valuePart = ifValue == u"Like"    ? u' ' + Quoted(u'%' + v + u'%')
                        : ifValue == u"LLike" ? u' ' + Quoted(v + u'%')
                        : ifValue == u"RLike" ? u' ' + Quoted(u'%' + v)
                                              : u' ' + Quoted(v);
        } else {
            QString checked = v;
            bool bare = false;
            if (type >= 2 && type <= 4) {
                static const QStringList integerTokens{"[#EMPID#]", "[#DEPTID#]", "[#USERID#]", "[#PLINEID#]"};
                bool ok = integerTokens.contains(v);
                if (!ok)
                    v.toLongLong(&ok);
                if (!ok) {
                    r.error = RowError(n, "整数");
                    return r;
                }
                bare = true;
            } else if (type == 5) {
                const QString first = v.left(1).toUpper();
                if (v == u"是" || first == u"Y" || first == u"T" || v == u"1")
                    checked = QStringLiteral("1");
                else if (v == u"否" || first == u"N" || first == u"F" || v == u"0")
                    checked = QStringLiteral("0");
                else {
                    r.error = RowError(n, "布尔值");
                    return r;
                }
                bare = true;
            } else if (type == 6 || type == 7) {
                bool ok = false;
                const double d = v.toDouble(&ok);
                if (!ok || !std::isfinite(d)) {
                    r.error = RowError(n, "浮点数");
                    return r;
                }
                bare = true;
            } else if (type == 10 || type == 11) {
                if (!IsDateTimeText(v)) {
                    r.error = RowError(n, "日期数据");
                    return r;
                }
            }
            if (like)
                valuePart = u' ' + Quoted(u'%' + checked + u'%');
            else
                valuePart = bare ? checked : u' ' + Quoted(checked);
        }
        // Like on a column that is no text compares its text, alike on
        // every backend.
        const QString left = like && !IsTextType(type) ? QStringLiteral("CAST(%1 AS nvarchar(100))").arg(field) : field;
        const QString caption = column->caption.isEmpty() ? field : column->caption;
        const QString desc = QStringLiteral("（") + caption + u' ' + rel->second + u' ' + shown + QStringLiteral("）");
        if (r.where.isEmpty()) {
            r.where = left + u' ' + op + u' ' + valuePart;
            r.description = desc;
        } else {
            r.where += QStringLiteral(" AND ") + left + u' ' + op + u' ' + valuePart;
            r.description += QStringLiteral(" 并且 ") + desc;
        }
    }
    return r;
}

std::optional<QList<Row>> RowsOfPacket(const QString& xml)
{
    if (xml.trimmed().isEmpty())
        return QList<Row>{};
    platform::DataPacket packet;
    try {
        packet = platform::DecodeXmlPacket(xml.toUtf8());
    } catch (const platform::Error&) {
        return std::nullopt;
    }
    const int f = packet.FieldIndex(QStringLiteral("FieldName"));
    const int i = packet.FieldIndex(QStringLiteral("IFValue"));
    const int v = packet.FieldIndex(QStringLiteral("Value"));
    if (f < 0 || i < 0 || v < 0)
        return std::nullopt;
    QList<Row> rows;
    for (const platform::PacketRow& row : packet.rows) {
        if (row.state & (platform::rsOriginal | platform::rsDeleted))
            continue;
        const auto text = [&](int at) {
            const platform::Variant& x = row.Value(at);
            return x.IsEmpty() ? QString() : x.ToString();
        };
        rows.append({text(f), text(i), text(v)});
    }
    return rows;
}

} // namespace AccessCondition
