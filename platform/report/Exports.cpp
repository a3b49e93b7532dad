/*
 * Turns the pages of a laid-out report model into xlsx, RTF, HTML, XML spreadsheet, CSV, plain
 * text and ODS files. The xlsx, XML, CSV and ODS exporters first flatten the pages through
 * BuildTextGrid into rows and columns, while RTF, HTML and plain text go over the page items
 * themselves to keep positions. xlsx, XML and ODS then share WalkSheets, which decides when a
 * sheet begins and calls back to open it and to write its rows. Apart from xlsx, which is built on
 * disk by libxlsxwriter, an export is assembled in memory and handed to WriteWhole in one go. A
 * failed write surfaces as an IoError that names the requested file.
 */
#include "platform/report/Exports.h"

#include "platform/core/Errors.h"

#include <xlsxwriter.h>
#include <zlib.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <algorithm>
#include <set>

namespace platform::report {

namespace {

// Never returns, so an error branch can end with it. Callers pass the name the user asked for,
// even when the step that failed worked on a temporary file.
[[noreturn]] void WriteFailed(const QString& fileName)
{
    throw IoError(QStringLiteral("无法写入文件“%1”").arg(fileName));
}

void WriteWhole(const QString& fileName, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If opening,
    // writing or committing fails, the exception destroys the object, the temporary data is
    // dropped and an earlier file of that name keeps its content.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        WriteFailed(fileName);
}

// Maps the 1-based, inclusive page options to a 0-based, half-open range. With 5 pages, fromPage 2
// and toPage 3 give {1, 3}, that is indexes 1 and 2; a toPage of 0 or less means up to the last
// page. The first value can exceed the second when fromPage lies past the end, so callers must
// loop with < and test before indexing.
std::pair<int, int> PageRange(const PageModel& model, const ExportOptions& o)
{
    const int from = std::max(1, o.fromPage) - 1;
    const int to = o.toPage <= 0 ? model.PageCount() : std::min(o.toPage, model.PageCount());
    return {from, to};
}

// "1,234.50", " -7 " → number; codes with leading zeros stay texts.
bool ReadNumber(QStringView text, double* value)
{
    QString t = text.trimmed().toString();
    // Commas go first, so the length and leading-zero tests below see only what will be converted.
    t.remove(u',');
    if (t.isEmpty() || t.size() > 20)
        return false;
    // Index of the first digit after an optional minus. "-0.5" passes because a point follows the
    // zero, "0" passes because nothing follows it, and "007" or "-01" is refused.
    const qsizetype digits = t.startsWith(u'-') ? 1 : 0;
    if (t.size() > digits + 1 && t[digits] == u'0' && t[digits + 1] != u'.')
        return false;
    // Callers must look at the result before the value: a failed conversion stores 0, and the
    // early exits above leave the value untouched.
    bool ok = false;
    *value = t.toDouble(&ok);
    return ok;
}

QByteArray Utf8(const QString& s)
{
    return s.toUtf8();
}

// A sheet per page ("第N页") with page breaks, else one ("报表").
QString SheetName(int page)
{
    return page < 0 ? QStringLiteral("报表") : QStringLiteral("第%1页").arg(page + 1);
}

// Calls newSheet(page, or -1 for one sheet) before the first row and, with
// page breaks, at each new page; then row(r) for every row. An empty grid
// still gets its one sheet.
template <class NewSheet, class EachRow>
void WalkSheets(const TextGrid& grid, const ExportOptions& options, NewSheet newSheet, EachRow row)
{
    bool open = false;
    int sheetPage = -2;
    for (const TextGrid::Row& r : grid.rows) {
        // Expects the rows of a page to lie together, as BuildTextGrid appends them. Sheets follow
        // the pages that have rows: rows from pages 0 and 2 only give "第1页" and "第3页", with no
        // sheet for page 1.
        if (!open || (options.pageBreaks && r.page != sheetPage)) {
            // A false result means the sheet could not be opened, so the walk ends before a row
            // callback can use it.
            if (!newSheet(options.pageBreaks ? r.page : -1))
                return;
            open = true;
            sheetPage = r.page;
        }
        row(r);
    }
    if (!open)
        newSheet(-1);
}

} // namespace

// Works in two passes. The first collects each distinct left edge of non-empty text over the whole
// page range, so a column means the same position on every page; the second places each text in
// the column of its edge. Left edges 100, 400 and 250 become columns 100, 250, 400, and a text at
// 400 lands in column 2.
TextGrid BuildTextGrid(const PageModel& model, const ExportOptions& options)
{
    TextGrid grid;
    const auto [from, to] = PageRange(model, options);
    std::set<int> xs;
    for (int p = from; p < to; ++p) {
        const Page& page = model.Pages()[p];
        for (const Item& item : page.items)
            if (model.StyleOf(page, item).kind == ItemKind::Text && item.length)
                xs.insert(item.x);
    }
    grid.columns = QList<int>(xs.begin(), xs.end());
    for (int p = from; p < to; ++p) {
        const Page& page = model.Pages()[p];
        // The sorted maps give rows from top to bottom and cells from left to right, whatever
        // order the items come in. Exporters rely on the ascending columns.
        QMap<int, QMap<int, TextGrid::Cell>> rows;   // y → column → cell
        for (const Item& item : page.items) {
            const ItemStyle& s = model.StyleOf(page, item);
            if (s.kind != ItemKind::Text || !item.length)
                continue;
            // This is an exact hit and not a nearest match, because the first pass used the same
            // filter and stored this very x. The two conditions must stay alike.
            const int column = int(std::lower_bound(grid.columns.begin(), grid.columns.end(), int(item.x)) - grid.columns.begin());
            QString text = page.Text(item).toString();
            auto& row = rows[item.y];
            auto it = row.find(column);
            // Texts with the same x and y on a page share one cell: "12" and "34" become "12 34",
            // which no longer counts as a number even if the first part did. The bold flag stays
            // that of the first text.
            if (it != row.end()) {
                it->text += u' ' + text;
                it->number = false;
                continue;
            }
            TextGrid::Cell cell{column, text, false, 0, s.bold};
            // Right alignment is the sign that a text is meant as a quantity; a left-aligned "12"
            // stays a string. ReadNumber runs only when the first two conditions hold, otherwise
            // the value remains 0.
            cell.number = options.numbersAsNumbers && s.hAlign == HAlign::Right && ReadNumber(text, &cell.value);
            row.insert(column, cell);
        }
        for (auto r = rows.begin(); r != rows.end(); ++r)
            grid.rows.append(TextGrid::Row{p, r.key(), r.value().values()});
    }
    return grid;
}

// ------------------------------------------------------------------ xlsx

void ExportXlsx(const PageModel& model, const QString& fileName, const ExportOptions& options)
{
    const TextGrid grid = BuildTextGrid(model, options);
    // The directory is created beside the target, so the final rename stays within one folder tree
    // instead of copying from the system's temporary location. It is deleted with its remaining
    // content when tmp goes out of scope, also after an exception.
    QTemporaryDir tmp(QFileInfo(fileName).absolutePath() + QStringLiteral("/.xlsx-XXXXXX"));
    if (!tmp.isValid())
        WriteFailed(fileName);
    const QString partial = tmp.filePath(QStringLiteral("out.xlsx"));
    const QByteArray path = QFile::encodeName(partial), tmpPath = QFile::encodeName(tmp.path());
    lxw_workbook_options wo{};
    // In this mode libxlsxwriter keeps only the current row in memory and flushes it when a later
    // one starts. Cells must therefore be written in ascending row order, which the row callback
    // does.
    wo.constant_memory = LXW_TRUE;
    wo.tmpdir = const_cast<char*>(tmpPath.constData());
    wo.use_zip64 = LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(path.constData(), &wo);
    if (!book)
        WriteFailed(fileName);
    bool ok = true;
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_worksheet* sheet = nullptr;
    int row = -1;
    WalkSheets(
        grid, options,
        [&](int page) {
            const QByteArray name = Utf8(SheetName(page));
            sheet = workbook_add_worksheet(book, name.constData());
            if (!sheet) {
                ok = false;
                return false;
            }
            for (int c = 0; c < grid.columns.size(); ++c) {
                // Width is the distance to the next column at 20 units (2 mm) per character:
                // columns at 100 and 350 give 250 / 20 = 12.5. The last column has no neighbour
                // and is taken as 250 units wide; very close columns still get 2 characters.
                const int next = c + 1 < grid.columns.size() ? grid.columns[c + 1] : grid.columns[c] + 250;
                worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::max(2.0, (next - grid.columns[c]) / 20.0), nullptr);
            }
            // Row numbers restart on each sheet; the row callback increments before writing, so
            // the first row is 0.
            row = -1;
            return true;
        },
        [&](const TextGrid::Row& r) {
            ++row;
            for (const TextGrid::Cell& cell : r.cells) {
                const lxw_error e =
                    cell.number
                        ? worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(cell.column), cell.value, cell.bold ? bold : nullptr)
                        : worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(cell.column), Utf8(cell.text).constData(),
                                                 cell.bold ? bold : nullptr);
                // One failed cell does not stop the walk, but it is remembered and makes the whole
                // export fail after the workbook is closed.
                ok = ok && e == LXW_NO_ERROR;
            }
        });
    // Closing writes the file and also frees the workbook, so it has to run even when an earlier
    // step failed. The error check comes afterwards.
    const lxw_error closed = workbook_close(book);
    if (!ok || closed != LXW_NO_ERROR)
        WriteFailed(fileName);
    // QFile::rename refuses to replace an existing file, hence the removal. It happens only once
    // the new workbook is complete, so errors up to here leave the old file in place.
    QFile::remove(fileName);
    if (!QFile::rename(partial, fileName))
        WriteFailed(fileName);
}

// ------------------------------------------------------------------ RTF

namespace {

// Escapes text for RTF, where backslash and braces are syntax. Control characters other than the
// newline are dropped.
QByteArray RtfText(QStringView text)
{
    QByteArray out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u >= 0x80) {
            out += "\\u" + QByteArray::number(short(u)) + '?';
        }
    }
    return out;
}

// A twip is 1/1440 inch and an inch has 254 tenths of a millimetre, so a width of 2100 (210 mm)
// gives 11906.
int Twips(int tenthsOfMm)
{
    return int(std::lround(tenthsOfMm * 1440.0 / 254.0));
}

} // namespace

void ExportRtf(const PageModel& model, const QString& fileName, const ExportOptions& options)
{
    const auto [from, to] = PageRange(model, options);
    // The position in this list is the font's number in the font table and in the \f control of
    // each paragraph, so it must cover every style an item can have and keep its order.
    QStringList fonts;
    for (const ItemStyle& s : model.Styles())
        if (!fonts.contains(s.fontFamily))
            fonts << s.fontFamily;
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\n{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil " + RtfText(fonts[i]) + ";}";
    out += "}\n";
    if (!options.title.isEmpty())
        out += "{\\info{\\title " + RtfText(options.title) + "}}\n";
    // Guards the access to the first page when the range is empty. The paper size is set once for
    // the document, from the first exported page.
    if (from < to) {
        const Page& first = model.Pages()[from];
        out += "\\paperw" + QByteArray::number(Twips(first.width)) + "\\paperh" + QByteArray::number(Twips(first.height)) +
               "\\margl0\\margr0\\margt0\\margb0\n";
    }
    for (int p = from; p < to; ++p) {
        const Page& page = model.Pages()[p];
        for (const Item& item : page.items) {
            const ItemStyle& s = model.StyleOf(page, item);
            if (s.kind != ItemKind::Text || !item.length)
                continue;
            // Each text becomes a paragraph placed relative to the page edges. The minus after
            // \absh makes the height exact; a positive value would only be a minimum. The
            // surrounding braces keep bold, italic and font from reaching the next paragraph.
            out += "{\\pard\\pvpg\\phpg\\posx" + QByteArray::number(Twips(item.x)) + "\\posy" +
                   QByteArray::number(Twips(item.y)) + "\\absw" + QByteArray::number(Twips(page.W(item))) + "\\absh-" +
                   QByteArray::number(Twips(page.H(item)));
            out += s.hAlign == HAlign::Right ? "\\qr" : s.hAlign == HAlign::Center ? "\\qc" : "\\ql";
            // \fs counts half points while fontSize is in tenths of a point: 105 / 5 = 21, which
            // is 10.5 pt.
            out += "\\f" + QByteArray::number(fonts.indexOf(s.fontFamily)) + "\\fs" +
                   QByteArray::number(int(std::lround(s.fontSize / 5.0)));
            if (s.bold)
                out += "\\b";
            if (s.italic)
                out += "\\i";
            // The space ends the last control word. Without it a text "5" after \fs21 would be
            // read as \fs215.
            out += ' ' + RtfText(page.Text(item)) + "\\par}\n";
        }
        if (p + 1 < to)
            out += "\\pard\\page\\par\n";
    }
    out += "}\n";
    WriteWhole(fileName, out);
}

// ------------------------------------------------------------------ HTML

void ExportHtml(const PageModel& model, const QString& fileName, const ExportOptions& options)
{
    const auto [from, to] = PageRange(model, options);
    // Model lengths are tenths of a millimetre: 2100 becomes "210.0mm".
    const auto mm = [](int v) { return QString::number(v / 10.0, 'f', 1) + QStringLiteral("mm"); };
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                                 "<style>.page{position:relative;margin:0 auto 8mm;background:#fff;overflow:hidden;"
                                 "box-shadow:0 0 2mm #888}.page div{position:absolute;overflow:hidden;box-sizing:border-box}"
                                 "body{background:#ddd;padding:8mm 0}@media print{body{background:none;padding:0}"
                                 ".page{box-shadow:none;margin:0;page-break-after:always}}</style></head><body>\n")
                      .arg(options.title.toHtmlEscaped());
    for (int p = from; p < to; ++p) {
        const Page& page = model.Pages()[p];
        out += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n").arg(mm(page.width), mm(page.height));
        for (const Item& item : page.items) {
            const ItemStyle& s = model.StyleOf(page, item);
            QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                                .arg(mm(item.x), mm(item.y), mm(std::abs(page.W(item))), mm(std::abs(page.H(item))));
            // A line width of 0 is raised to one unit, so borders are at least 0.1 mm. Borders lie
            // inside the item's box because the stylesheet sets border-box.
            const QString border = QStringLiteral("%1 solid %2").arg(mm(std::max<int>(1, s.lineWidth)), QColor::fromRgba(s.color).name());
            if (s.frame & FrameLeft)
                style += QStringLiteral("border-left:") + border + u';';
            if (s.frame & FrameTop)
                style += QStringLiteral("border-top:") + border + u';';
            if (s.frame & FrameRight)
                style += QStringLiteral("border-right:") + border + u';';
            if (s.frame & FrameBottom)
                style += QStringLiteral("border-bottom:") + border + u';';
            // A fill of 0 means no background, which leaves items underneath visible.
            if (s.fill)
                style += QStringLiteral("background:") + QColor::fromRgba(s.fill).name() + u';';
            QString body;
            switch (s.kind) {
            case ItemKind::Text:
                style += QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;text-align:%4;padding:0.5mm;")
                             .arg(s.fontFamily.toHtmlEscaped())
                             .arg(s.fontSize / 10.0)
                             .arg(QColor::fromRgba(s.color).name(),
                                  s.hAlign == HAlign::Right ? QStringLiteral("right")
                                  : s.hAlign == HAlign::Center ? QStringLiteral("center")
                                                               : QStringLiteral("left"));
                if (s.bold)
                    style += QStringLiteral("font-weight:bold;");
                if (!s.wordWrap)
                    style += QStringLiteral("white-space:nowrap;");
                // Escaping has to come before the newline replacement, or the inserted br tags
                // would be escaped too.
                body = page.Text(item).toString().toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
                break;
            case ItemKind::RichText: body = page.Text(item).toString(); break;
            case ItemKind::Line: {
                // A line as a thin box along its longer side.
                const bool horizontal = std::abs(page.W(item)) >= std::abs(page.H(item));
                // Replaces the style built so far, so the frame and fill settings play no part for
                // a line. Extents may be negative: x 500 with width -300 and height 0 starts at
                // min(500, 200), giving left 20.0mm and width 30.0mm, with the line width as
                // height.
                style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;background:%5;")
                            .arg(mm(std::min<int>(item.x, item.x + page.W(item))), mm(std::min<int>(item.y, item.y + page.H(item))),
                                 mm(horizontal ? std::abs(page.W(item)) : std::max<int>(1, s.lineWidth)),
                                 mm(horizontal ? std::max<int>(1, s.lineWidth) : std::abs(page.H(item))),
                                 QColor::fromRgba(s.color).name());
                break;
            }
            // Nothing to add, as the frame and fill styles above already draw the rectangle.
            case ItemKind::Rect: break;
            case ItemKind::Picture: {
                // An index outside the image list leaves an empty box. A valid image is embedded
                // as base64 PNG, so the page needs no companion files.
                if (item.data < std::uint32_t(model.Images().size())) {
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    model.Images()[int(item.data)].save(&buffer, "PNG");
                    body = QStringLiteral("<img style=\"width:100%;height:100%\" src=\"data:image/png;base64,%1\">")
                               .arg(QString::fromLatin1(png.toBase64()));
                }
                break;
            }
            }
            // Passing both values in one arg call matters: chained calls would treat a "%2" inside
            // the first value as a placeholder.
            out += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(style, body);
        }
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body></html>\n");
    WriteWhole(fileName, out.toUtf8());
}

// ------------------------------------------------------------------ XML spreadsheet

void ExportXml(const PageModel& model, const QString& fileName, const ExportOptions& options)
{
    const TextGrid grid = BuildTextGrid(model, options);
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    x.writeStartElement(QStringLiteral("Workbook"));
    x.writeDefaultNamespace(QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"));
    // The same namespace is bound twice because a default namespace does not apply to attributes;
    // they need the ss prefix, while elements go without.
    x.writeNamespace(QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"), QStringLiteral("ss"));
    x.writeStartElement(QStringLiteral("Styles"));
    x.writeStartElement(QStringLiteral("Style"));
    x.writeAttribute(QStringLiteral("ss:ID"), QStringLiteral("b"));
    // Attributes written after an empty element belong to it, so Bold lands on Font. The two end
    // calls that follow close Style and Styles.
    x.writeEmptyElement(QStringLiteral("Font"));
    x.writeAttribute(QStringLiteral("ss:Bold"), QStringLiteral("1"));
    x.writeEndElement();
    x.writeEndElement();
    bool open = false;
    WalkSheets(
        grid, options,
        [&](int page) {
            // Closes the Table and Worksheet of the previous sheet. Those of the last sheet are
            // closed after the walk.
            if (open) {
                x.writeEndElement();
                x.writeEndElement();
            }
            x.writeStartElement(QStringLiteral("Worksheet"));
            x.writeAttribute(QStringLiteral("ss:Name"), SheetName(page));
            x.writeStartElement(QStringLiteral("Table"));
            open = true;
            return true;
        },
        [&](const TextGrid::Row& r) {
            x.writeStartElement(QStringLiteral("Row"));
            for (const TextGrid::Cell& c : r.cells) {
                x.writeStartElement(QStringLiteral("Cell"));
                // The index is 1-based and lets a row skip blank columns: a cell in column 3 is
                // written with index 4, without fillers for the gap.
                x.writeAttribute(QStringLiteral("ss:Index"), QString::number(c.column + 1));
                if (c.bold)
                    x.writeAttribute(QStringLiteral("ss:StyleID"), QStringLiteral("b"));
                x.writeStartElement(QStringLiteral("Data"));
                x.writeAttribute(QStringLiteral("ss:Type"), c.number ? QStringLiteral("Number") : QStringLiteral("String"));
                x.writeCharacters(c.number ? QString::number(c.value, 'g', 15) : c.text);
                x.writeEndElement();
                x.writeEndElement();
            }
            x.writeEndElement();
        });
    // Closes Table, Worksheet and Workbook. The count always fits because WalkSheets opens at
    // least one sheet, even for an empty grid.
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    WriteWhole(fileName, out);
}

// ------------------------------------------------------------------ CSV and text

void ExportCsv(const PageModel& model, const QString& fileName, const ExportOptions& options)
{
    const TextGrid grid = BuildTextGrid(model, options);
    QString out;
    for (const TextGrid::Row& r : grid.rows) {
        // Cells are in ascending column order, so the last one sets the field count. Cells in
        // columns 0 and 3 give four fields and the line a;;;b; shorter rows are not padded to the
        // full grid.
        QStringList fields(r.cells.isEmpty() ? 0 : r.cells.last().column + 1);
        for (const TextGrid::Cell& c : r.cells) {
            QString t = c.text;
            // A field holding the separator, a quote or a line break is quoted and its quotes are
            // doubled: 5" pipe becomes "5"" pipe".
            if (t.contains(u';') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r'))
                t = u'"' + t.replace(u'"', QStringLiteral("\"\"")) + u'"';
            fields[c.column] = t;
        }
        out += fields.join(u';') + QStringLiteral("\r\n");
    }
    WriteWhole(fileName, out.toUtf8());
}

namespace {

// Counts East Asian wide characters as two columns, so "合计12" measures 6. It goes by UTF-16 units,
// and each half of a surrogate pair counts 1, which makes such a character two columns wide as
// well.
int DisplayWidth(QStringView s)
{
    int w = 0;
    for (QChar c : s)
        w += c.unicode() >= 0x1100 && (c.unicode() <= 0x115f || (c.unicode() >= 0x2e80 && c.unicode() <= 0xa4cf) ||
                                       (c.unicode() >= 0xac00 && c.unicode() <= 0xd7a3) ||
                                       (c.unicode() >= 0xf900 && c.unicode() <= 0xfaff) ||
                                       (c.unicode() >= 0xfe30 && c.unicode() <= 0xfe4f) ||
                                       (c.unicode() >= 0xff00 && c.unicode() <= 0xff60) ||
                                       (c.unicode() >= 0xffe0 && c.unicode() <= 0xffe6))
                 ? 2
                 : 1;
    return w;
}

} // namespace

void ExportText(const PageModel& model, const QString& fileName, const ExportOptions& options)
{
    // One character column per 2 mm; texts keep their alignment in their box.
    const auto [from, to] = PageRange(model, options);
    constexpr int kCell = 20;
    QString out;
    for (int p = from; p < to; ++p) {
        const Page& page = model.Pages()[p];
        // Each distinct y becomes one output line, in ascending order; vertical gaps do not
        // produce blank lines. The pointers refer to items of the const model and stay valid
        // throughout.
        QMap<int, QList<const Item*>> rows;
        for (const Item& item : page.items)
            if (model.StyleOf(page, item).kind == ItemKind::Text && item.length)
                rows[item.y].append(&item);
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            QList<const Item*> items = it.value();
            std::sort(items.begin(), items.end(), [](const Item* a, const Item* b) { return a->x < b->x; });
            QString line;
            int used = 0;
            for (const Item* item : items) {
                const QString text = page.Text(*item).toString().replace(u'\n', u' ').trimmed();
                const int start = item->x / kCell, width = std::max(1, page.W(*item) / kCell);
                const int tw = DisplayWidth(text);
                const HAlign a = model.StyleOf(page, *item).hAlign;
                // Right-aligned "12.50" at x 400 in a box 600 wide has start 20, width 30 and tw
                // 5, so it begins at column 45.
                int col = start + (a == HAlign::Right ? width - tw : a == HAlign::Center ? (width - tw) / 2 : 0);
                // A text wider than its box would get a column left of its start and is held
                // there. It also stays one space clear of the previous text: with used at 50 the
                // example moves to 51. The last term keeps the padding count below from going
                // negative.
                col = std::max({col, start, used + (used ? 1 : 0)});
                line += QString(col - used, u' ') + text;
                used = col + tw;
            }
            out += line + u'\n';
        }
        if (options.pageBreaks && p + 1 < to)
            out += u'\f';
    }
    WriteWhole(fileName, out.toUtf8());
}

// ------------------------------------------------------------------ ODS

namespace {

// A zip archive of stored (uncompressed) entries, as OpenDocument wants its
// "mimetype" first and uncompressed.
class StoredZip {
public:
    // Appends local header, name and data, and records the entry for the directory that Finish
    // writes. The offset is taken before the header goes out: "mimetype" with its 46 bytes takes
    // 30 + 8 + 46, so the next entry starts at 84.
    void Add(const QByteArray& name, const QByteArray& data)
    {
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        Entry e{name, crc, quint32(data.size()), quint32(m_out.size())};
        Header(0x04034b50, e, false);
        m_out += name;
        m_out += data;
        m_entries.append(e);
    }
    // Adds the central directory and the end record to the same buffer and returns it. Call it
    // once, after the last Add, since a further call would append a second directory.
    QByteArray Finish()
    {
        const quint32 start = quint32(m_out.size());
        for (const Entry& e : m_entries) {
            Header(0x02014b50, e, true);
            m_out += e.name;
        }
        // Has to be measured before the end record is written, as it covers the directory entries
        // alone.
        const quint32 size = quint32(m_out.size()) - start;
        U32(0x06054b50);
        U16(0);
        U16(0);
        U16(quint16(m_entries.size()));
        U16(quint16(m_entries.size()));
        U32(size);
        U32(start);
        U16(0);
        return m_out;
    }

private:
    struct Entry {
        QByteArray name;
        quint32 crc, size, offset;
    };
    QByteArray m_out;
    QList<Entry> m_entries;
    // Zip fields are little-endian, so the low byte goes first; U32 builds on this by sending its
    // low word first.
    void U16(quint16 v)
    {
        m_out += char(v & 0xff);
        m_out += char(v >> 8);
    }
    void U32(quint32 v)
    {
        U16(quint16(v & 0xffff));
        U16(quint16(v >> 16));
    }
    // Writes the fields shared by local and central headers, and the extra ones only for the
    // central form. The order and width of each field are fixed by the zip format, and the caller
    // must append the name directly afterwards.
    void Header(quint32 signature, const Entry& e, bool central)
    {
        U32(signature);
        if (central)
            U16(20);   // made by
        U16(20);       // needed
        U16(0x0800);   // UTF-8 names
        U16(0);        // stored
        U16(0);        // time
        U16(0x21);     // date: 1980-01-01
        U32(e.crc);
        // Compressed and uncompressed size, which are equal for stored data.
        U32(e.size);
        U32(e.size);
        U16(quint16(e.name.size()));
        U16(0);
        if (central) {
            U16(0);
            U16(0);
            U16(0);
            U32(0);
            U32(e.offset);
        }
    }
};

} // namespace

void ExportOds(const PageModel& model, const QString& fileName, const ExportOptions& options)
{
    const TextGrid grid = BuildTextGrid(model, options);
    QByteArray content;
    QXmlStreamWriter x(&content);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("office:document-content"));
    x.writeNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0"), QStringLiteral("office"));
    x.writeNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0"), QStringLiteral("table"));
    x.writeNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0"), QStringLiteral("text"));
    x.writeAttribute(QStringLiteral("office:version"), QStringLiteral("1.2"));
    x.writeStartElement(QStringLiteral("office:body"));
    x.writeStartElement(QStringLiteral("office:spreadsheet"));
    bool open = false;
    WalkSheets(
        grid, options,
        [&](int page) {
            if (open)
                x.writeEndElement();
            x.writeStartElement(QStringLiteral("table:table"));
            x.writeAttribute(QStringLiteral("table:name"), SheetName(page));
            open = true;
            return true;
        },
        [&](const TextGrid::Row& r) {
            x.writeStartElement(QStringLiteral("table:table-row"));
            int col = 0;
            for (const TextGrid::Cell& c : r.cells) {
                // col is the next column not yet written. ODS cells carry no index, so a gap is
                // filled by one repeated empty cell: after column 0, a cell in column 3 needs a
                // repeat count of 2.
                if (c.column > col) {
                    x.writeEmptyElement(QStringLiteral("table:table-cell"));
                    x.writeAttribute(QStringLiteral("table:number-columns-repeated"), QString::number(c.column - col));
                }
                x.writeStartElement(QStringLiteral("table:table-cell"));
                if (c.number) {
                    x.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("float"));
                    // The value attribute holds the plain number for calculation, while the
                    // paragraph keeps the printed form: 1234.5 beside "1,234.50".
                    x.writeAttribute(QStringLiteral("office:value"), QString::number(c.value, 'g', 15));
                } else {
                    x.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("string"));
                }
                x.writeTextElement(QStringLiteral("text:p"), c.text);
                x.writeEndElement();
                col = c.column + 1;
            }
            x.writeEndElement();
        });
    // Closes the last table, the spreadsheet, the body and the document element.
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();

    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n";
    StoredZip zip;
    // The media type here must match the one the manifest gives for "/".
    zip.Add("mimetype", "application/vnd.oasis.opendocument.spreadsheet");
    zip.Add("META-INF/manifest.xml", manifest);
    zip.Add("content.xml", content);
    WriteWhole(fileName, zip.Finish());
}

} // namespace platform::report
