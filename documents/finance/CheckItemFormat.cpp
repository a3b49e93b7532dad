/*
 * Translates between the stored check-item text of an account and a CheckItemSelection. LoadFormat
 * finds each code by text search, so the order of the items does not matter to it. ReadFormat goes
 * the other way and builds the format and its readable description in the same pass. Its result
 * has no brackets and must go through StoredFormat before LoadFormat can read it again.
 */
#include "documents/finance/CheckItemFormat.h"

namespace finance {

namespace {

constexpr std::array<StandardItem, StandardItemCount> kRequiredOrder{
    StandardItem::Customer, StandardItem::Supplier, StandardItem::Dept,     StandardItem::PurchaseOrg,
    StandardItem::SalesOffice, StandardItem::Employee, StandardItem::SalesOrg, StandardItem::Warehouse,
    StandardItem::Item};
constexpr std::array<StandardItem, StandardItemCount> kOptionalOrder{
    StandardItem::Dept,     StandardItem::Employee,    StandardItem::Warehouse, StandardItem::Customer,
    StandardItem::Supplier, StandardItem::Item,        StandardItem::PurchaseOrg, StandardItem::SalesOrg,
    StandardItem::SalesOffice};

QString SlotCode(int slot)
{
    return QStringLiteral("DR") + QString::number(slot);
}

// The text readers look at: the format without its closing bracket.
QString Body(const QString& acItemFormat)
{
    // Cuts the last character whatever it is. A text without brackets would lose data: "C:Y"
    // becomes "C:" and the required flag is gone.
    return acItemFormat.isEmpty() ? QString() : acItemFormat.left(acItemFormat.size() - 1);
}

void AppendItem(QString& text, const QString& item)
{
    text += item;
    text += u';';
}

QString DropLastSeparator(const QString& text)
{
    return text.endsWith(u';') ? text.left(text.size() - 1) : text;
}

} // namespace

QString StandardItemCode(StandardItem item)
{
    static const std::array<const char*, StandardItemCount> codes{"C", "S", "D", "PO", "SO", "E", "OG", "W", "P"};
    return QLatin1String(codes[std::size_t(item)]);
}

QString StandardItemCaption(StandardItem item)
{
    static const std::array<const char*, StandardItemCount> captions{
        "客户核算", "供应商核算", "部门核算", "采购部门核算", "销售部门核算", "个人核算", "销售事业部核算", "仓库核算", "存货核算"};
    return QString::fromUtf8(captions[std::size_t(item)]);
}

CheckItemSelection LoadFormat(const QString& acItemFormat)
{
    CheckItemSelection s;
    const QString body = Body(acItemFormat);
    for (int i = 0; i < StandardItemCount; ++i) {
        const QString code = StandardItemCode(StandardItem(i));
        // A plain search is enough because no code ends in another one: "P:Y" is not found in
        // "PO:Y", nor "D:Y" in "DR1:Y=12". A new code must keep to this.
        s.required[std::size_t(i)] = body.contains(code + QStringLiteral(":Y"));
        s.optional[std::size_t(i)] = body.contains(code + QStringLiteral(":N"));
    }
    for (int k = 1; k <= SlotCount; ++k) {
        const QString code = SlotCode(k);
        const qsizetype at = body.indexOf(code + u':');
        if (at < 0)
            continue;
        // Skips "DR1:Y=", which is six characters only while slot numbers have one digit. In
        // "[C:Y;DR1:Y=12" the slot is found at 5, so the number starts at 11 and runs to the end
        // of the text.
        const qsizetype start = at + 6;
        qsizetype end = body.indexOf(u';', start);
        if (end < 0)
            end = body.size();
        bool ok = false;
        const int type = body.mid(start, end - start).toInt(&ok);
        // A number that cannot be read leaves the slot without a type, although FormatNamesSlot
        // still reports it as named.
        if (ok)
            s.slotType[std::size_t(k - 1)] = type;
        s.slotOptional[std::size_t(k - 1)] = body.contains(code + QStringLiteral(":N"));
    }
    return s;
}

bool FormatNamesSlot(const QString& acItemFormat, int slot)
{
    return acItemFormat.contains(SlotCode(slot) + u':');
}

bool FormatHasRequiredItem(const QString& acItemFormat)
{
    return acItemFormat.contains(QStringLiteral(":Y"));
}

FormatText ReadFormat(const CheckItemSelection& s, const QHash<int, QString>& typeNames)
{
    QString format;
    QString first;
    QString second;
    for (StandardItem item : kRequiredOrder)
        if (s.required[std::size_t(item)]) {
            AppendItem(format, StandardItemCode(item) + QStringLiteral(":Y"));
            AppendItem(first, StandardItemCaption(item));
        }
    for (int k = 1; k <= SlotCount; ++k) {
        const auto& type = s.slotType[std::size_t(k - 1)];
        if (type && !s.slotOptional[std::size_t(k - 1)]) {
            AppendItem(format, SlotCode(k) + QStringLiteral(":Y=") + QString::number(*type));
            // A type id missing from typeNames adds an empty caption here, while the format still
            // carries the id.
            AppendItem(first, typeNames.value(*type));
        }
    }
    for (StandardItem item : kOptionalOrder)
        if (s.optional[std::size_t(item)]) {
            AppendItem(format, StandardItemCode(item) + QStringLiteral(":N"));
            AppendItem(second, StandardItemCaption(item));
        }
    for (int k = 1; k <= SlotCount; ++k) {
        const auto& type = s.slotType[std::size_t(k - 1)];
        if (type && s.slotOptional[std::size_t(k - 1)]) {
            AppendItem(format, SlotCode(k) + QStringLiteral(":N=") + QString::number(*type));
            AppendItem(second, typeNames.value(*type));
        }
    }
    first = DropLastSeparator(first);
    if (!second.isEmpty())
        second = QStringLiteral("可选：") + DropLastSeparator(second);
    FormatText result;
    result.format = DropLastSeparator(format);
    // The line break is put in only between two filled parts. Customer required and slot 2
    // optional with type 7 give the format "C:Y;DR2:N=7" and a description of two lines.
    if (!first.isEmpty() && !second.isEmpty())
        result.description = first + QStringLiteral("  \r\n") + second;
    else
        result.description = first.isEmpty() ? second : first;
    return result;
}

QString StoredFormat(const QString& format)
{
    return format.isEmpty() ? QString() : u'[' + format + u']';
}

std::optional<SlotClash> DuplicateSlot(const CheckItemSelection& s)
{
    static const std::array<std::pair<int, int>, 6> pairs{{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}};
    // The order of the pairs decides which clash is reported. Types 7, 5, 7, 5 in slots 1 to 4
    // report slot 3 against slot 1, not slot 4 against slot 2. Unused slots never clash.
    for (const auto& [a, b] : pairs) {
        const auto& first = s.slotType[std::size_t(a - 1)];
        const auto& second = s.slotType[std::size_t(b - 1)];
        if (first && second && *first == *second)
            return SlotClash{b, QStringLiteral("核算项%1不能与核算项%2相同！").arg(a).arg(b)};
    }
    return std::nullopt;
}

} // namespace finance
