/*
 * Turns a workbook file into trimmed headers and equally wide rows. The leading bytes choose the
 * reader, whose raw rows are then cut to shape: the first non-empty one gives the headers, and
 * blank ones after it are dropped. A sheet without any content yields its name alone, while an
 * unknown format throws.
 */
#include "platform/workbook/Workbook.h"

#include "platform/workbook/WorkbookFormats_p.h"

#include <QFile>
#include <cmath>

namespace platform {

namespace {

bool RowIsEmpty(const VariantArray& row)
{
    for (const Variant& cell : row)
        if (!cell.IsEmpty() && !(cell.Type() == VariantType::String && cell.StringRef().isEmpty()))
            return false;
    return true;
}

} // namespace

WorkbookSheet Workbook::ReadFirstSheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(QStringLiteral("无法打开工作簿文件 %1：%2").arg(path, file.errorString()));
    const QByteArray magic = file.read(8);
    file.close();

    workbook_detail::RawSheet raw;
    if (magic.startsWith("PK\x03\x04"))
        raw = workbook_detail::ReadXlsx(path);
    else if (magic.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
        raw = workbook_detail::ReadXls(path);
    else
        throw WorkbookError(QStringLiteral("文件 %1 不是工作簿").arg(path));

    WorkbookSheet sheet;
    sheet.name = raw.name;
    qsizetype first = 0;
    while (first < raw.rows.size() && RowIsEmpty(raw.rows[first]))
        ++first;
    if (first == raw.rows.size())
        return sheet;

    const VariantArray& head = raw.rows[first];
    qsizetype width = head.size();
    // Drops blank headers at the right end; a blank one between others stays, so columns keep
    // their positions.
    while (width > 0 && RowIsEmpty({head[width - 1]}))
        --width;
    for (qsizetype c = 0; c < width; ++c)
        sheet.headers << CellText(head[c]).trimmed();

    for (qsizetype r = first + 1; r < raw.rows.size(); ++r) {
        VariantArray row = raw.rows[r];
        // Cuts or pads to the header width before the check, so a row with values only beyond the
        // headers counts as empty.
        row.resize(width, Variant::Null());
        if (!RowIsEmpty(row))
            sheet.rows << std::move(row);
    }
    return sheet;
}

QString Workbook::CellText(const Variant& cell)
{
    switch (cell.Type()) {
    case VariantType::Unassigned:
    case VariantType::Null:
        return {};
    case VariantType::Boolean:
        return cell.ToBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case VariantType::Double: {
        const double v = cell.ToDouble();
        // Below 1e15 a whole double converts to an integer exactly: 12.0 gives "12", while 12.5
        // goes to FloatToText. Infinity and NaN must not reach the cast.
        if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
            return QString::number(std::int64_t(v));
        return FloatToText(v);
    }
    default:
        return cell.ToString();
    }
}

} // namespace platform
