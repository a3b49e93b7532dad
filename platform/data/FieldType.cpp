/*
 * Names the field types and sorts them into three groups: text, numeric and blob. Each function
 * depends on its argument alone and keeps no state. The groups overlap and leave gaps: Memo and
 * WideMemo are both text and blob, while Unknown, Boolean, the date and time types, Bytes,
 * VarBytes and DataSet are in none of them.
 */
#include "platform/data/FieldType.h"

namespace platform {

QString FieldTypeName(FieldType type)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a type added without a name; a value outside the enumeration falls through to "Unknown".
    switch (type) {
    case FieldType::Unknown: return QStringLiteral("Unknown");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::FixedChar: return QStringLiteral("FixedChar");
    case FieldType::WideString: return QStringLiteral("WideString");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::WideMemo: return QStringLiteral("WideMemo");
    case FieldType::SmallInt: return QStringLiteral("SmallInt");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::Word: return QStringLiteral("Word");
    case FieldType::LargeInt: return QStringLiteral("LargeInt");
    case FieldType::AutoInc: return QStringLiteral("AutoInc");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Currency: return QStringLiteral("Currency");
    case FieldType::BCD: return QStringLiteral("BCD");
    case FieldType::FMTBcd: return QStringLiteral("FMTBcd");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Blob: return QStringLiteral("Blob");
    case FieldType::Bytes: return QStringLiteral("Bytes");
    case FieldType::VarBytes: return QStringLiteral("VarBytes");
    case FieldType::Guid: return QStringLiteral("Guid");
    case FieldType::DataSet: return QStringLiteral("DataSet");
    }
    return QStringLiteral("Unknown");
}

bool IsTextType(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo:
    case FieldType::Guid:
        return true;
    // A type added to the enumeration lands here and does not count as text until it is listed
    // above.
    default:
        return false;
    }
}

bool IsNumericType(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FMTBcd:
        return true;
    default:
        return false;
    }
}

bool IsBlobType(FieldType type)
{
    return type == FieldType::Memo || type == FieldType::WideMemo || type == FieldType::Blob;
}

} // namespace platform
