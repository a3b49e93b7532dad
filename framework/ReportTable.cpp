/*
 * Builds SQL fragments and matching client-side text for report tables: group keys, date literals
 * and column changes. The group key exists twice, as a string and as a SQL expression, and both
 * must keep the same part order and separator to compare equal.
 */
#include "framework/ReportTable.h"

#include "platform/data/FieldType.h"

namespace ReportTable {

QString GroupKey(const QString& prefix, const QString& code, const QString& mark)
{
    return prefix + code + QChar(KeySeparator) + mark;
}

QString GroupKeySql(const QString& prefixSql, const QString& codeSql, const QString& markSql)
{
    return QStringLiteral("%1 + %2 + '%3' + %4").arg(prefixSql, codeSql, QString(QChar(KeySeparator)), markSql);
}

QString DateText(const QDate& date)
{
    // An invalid date gives empty text; 5 March 2024 gives 20240305, which SQL Server reads alike
    // under every DATEFORMAT setting.
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString DateLiteral(const QDate& date)
{
    return u'\'' + DateText(date) + u'\'';
}

QString AlterToNullable(const QString& table, const QList<Column>& columns)
{
    using platform::FieldType;
    QString text;
    for (const Column& c : columns) {
        QString type;
        switch (c.type) {
        case FieldType::String:
        case FieldType::FixedChar:
        case FieldType::WideString:
        case FieldType::Memo:
        case FieldType::WideMemo:
            // nvarchar(0) is not valid SQL, so a size of 0 or less becomes 1.
            type = QStringLiteral("nvarchar(%1)").arg(c.size > 0 ? c.size : 1);
            break;
        case FieldType::SmallInt: type = QStringLiteral("smallint"); break;
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::LargeInt: type = QStringLiteral("int"); break;
        case FieldType::Boolean: type = QStringLiteral("bit"); break;
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::BCD:
        case FieldType::FMTBcd: type = QStringLiteral("numeric(19, 6)"); break;
        // Other types, dates among them, leave the type empty, so the column gets no statement.
        default: break;
        }
        if (!type.isEmpty())
            text += QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3 NULL\n").arg(table, c.name, type);
    }
    return text;
}

} // namespace ReportTable
