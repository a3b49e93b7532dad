/*
 * Writes the visible columns of a grid view to an Excel, HTML, XML or tab-separated text file.
 * ExportGrid gathers the columns once and hands them to the writer of the chosen format, which
 * walks the view's DataSetModel row by row. HTML, XML and text go through a QSaveFile that has to
 * be committed; the workbook is built by libxlsxwriter under a reserved name in the target's
 * folder and renamed at the end. Errors leave the writers as exceptions, so cleanup rests on
 * destructors.
 */
#include "platform/ui/GridExport.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>

namespace platform::ui {

namespace {

// Output position and model column differ as soon as the display order is not the order of the
// view's columns. If A, B, C are shown as C, A, B, the list holds model columns 2, 0, 1, and the
// model has to be asked with those.
struct ExportColumn {
    GridColumn* column;
    int modelColumn;
};

// The visible columns in display order and their model columns.
QList<ExportColumn> ExportColumns(const GridView& view)
{
    QList<ExportColumn> out;
    for (GridColumn* c : view.ColumnsInDisplayOrder()) {
        if (!c->Visible())
            continue;
        out.append({c, c->Index()});
    }
    return out;
}

bool IsDateType(FieldType t)
{
    return t == FieldType::Date || t == FieldType::Time || t == FieldType::DateTime;
}

// A column whose cells show the field's value itself (no lookup or check box).
bool ShowsValue(const GridColumn* c)
{
    return c->EditorKind() != EditorKind::LookupCombo && c->EditorKind() != EditorKind::CheckBox;
}

// An alignment set on the column wins over the field's. A column without a bound field counts as
// not right-aligned.
bool RightAligned(const GridColumn* c)
{
    if (c->HasAlignment())
        return c->Alignment() & Qt::AlignRight;
    const Field* f = c->GetField();
    return f && f->GetAlignment() == Alignment::Right;
}

QString CellText(const DataSetModel& model, int row, int column)
{
    return model.CellText(row, column);
}

// Being noreturn, it can stand where a value is still needed afterwards: callers go on without a
// return of their own.
[[noreturn]] void WriteFailed(const QString& fileName, const QString& reason)
{
    throw Error(QStringLiteral("导出文件 %1 失败：%2").arg(QDir::toNativeSeparators(fileName), reason),
                ErrorCode::Io);
}

// commit() renames the temporary file over the target. It also fails when an earlier write() on
// the file failed, which is why the writers need not test each write.
void Commit(QSaveFile& file, const QString& fileName)
{
    if (!file.commit())
        WriteFailed(fileName, file.errorString());
}

void OpenSave(QSaveFile& file, const QString& fileName)
{
    if (!file.open(QIODevice::WriteOnly))
        WriteFailed(fileName, file.errorString());
}

// ------------------------------------------------------------------ HTML

QString HtmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The page is collected as UTF-8 bytes and passed to the file in pieces. Captions, title and cells
// are escaped one by one, the tags around them are not.
void ExportHtml(const GridView& view, const QList<ExportColumn>& cols, const QString& fileName, const QString& title)
{
    const DataSetModel& model = *view.Model();
    QSaveFile file(fileName);
    OpenSave(file, fileName);
    QByteArray out;
    out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    out += HtmlEscaped(title).toUtf8();
    out += "</title>\n<style>table{border-collapse:collapse}th,td{border:1px solid #999;padding:2px 4px;"
           "white-space:nowrap}th{background:#eee}td.r{text-align:right}</style>\n</head>\n<body>\n<table>\n"
           "<thead><tr>";
    for (const ExportColumn& c : cols)
        out += "<th>" + HtmlEscaped(c.column->Caption()).toUtf8() + "</th>";
    out += "</tr></thead>\n<tbody>\n";
    // Runs parallel to cols. The alignment does not depend on the row, so it is worked out once
    // before the loop.
    QList<bool> right;
    for (const ExportColumn& c : cols)
        right.append(RightAligned(c.column));
    const int rows = model.rowCount();
    for (int r = 0; r < rows; ++r) {
        out += "<tr>";
        for (int i = 0; i < cols.size(); ++i) {
            out += right[i] ? "<td class=\"r\">" : "<td>";
            out += HtmlEscaped(CellText(model, r, cols[i].modelColumn)).toUtf8();
            out += "</td>";
        }
        out += "</tr>\n";
        // Past 1 MiB (1 << 20 = 1048576 bytes) the rows so far go to the file, so a long grid is
        // not held in memory as a whole. What is left follows after the closing tags.
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    }
    out += "</tbody>\n</table>\n</body>\n</html>\n";
    file.write(out);
    Commit(file, fileName);
}

// ------------------------------------------------------------------ XML

void ExportXml(const GridView& view, const QList<ExportColumn>& cols, const QString& fileName, const QString& title)
{
    const DataSetModel& model = *view.Model();
    QSaveFile file(fileName);
    OpenSave(file, fileName);
    // Streams straight into the save file and escapes texts and attributes itself, so neither a
    // buffer nor HtmlEscaped is used here.
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Table"));
    if (!title.isEmpty())
        xml.writeAttribute(QStringLiteral("Title"), title);
    xml.writeStartElement(QStringLiteral("Columns"));
    for (const ExportColumn& c : cols) {
        // The attributes written next belong to this empty element, so they have to come before
        // another element is started.
        xml.writeEmptyElement(QStringLiteral("Column"));
        xml.writeAttribute(QStringLiteral("Field"), c.column->FieldName());
        xml.writeAttribute(QStringLiteral("Caption"), c.column->Caption());
        xml.writeAttribute(QStringLiteral("Width"), QString::number(c.column->Width()));
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Rows"));
    const int rows = model.rowCount();
    for (int r = 0; r < rows; ++r) {
        xml.writeStartElement(QStringLiteral("Row"));
        for (const ExportColumn& c : cols)
            xml.writeTextElement(QStringLiteral("Cell"), CellText(model, r, c.modelColumn));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // The stream writer remembers a failed write instead of throwing. It is asked before the
    // commit, so an incomplete document does not replace the target.
    if (xml.hasError())
        WriteFailed(fileName, file.errorString());
    Commit(file, fileName);
}

// ------------------------------------------------------------------ text

QString OneLine(QString text)
{
    // Each character is replaced by exactly one blank, so a CR LF pair gives two. Without this a
    // cell's own tab or line break would shift the columns or split the row.
    for (QChar& ch : text)
        if (ch == u'\t' || ch == u'\n' || ch == u'\r')
            ch = u' ';
    return text;
}

// The captions form the first line. The file is opened without text translation, so lines end in a
// bare line feed on each platform.
void ExportText(const GridView& view, const QList<ExportColumn>& cols, const QString& fileName)
{
    const DataSetModel& model = *view.Model();
    QSaveFile file(fileName);
    OpenSave(file, fileName);
    QStringList cells;
    for (const ExportColumn& c : cols)
        cells << OneLine(c.column->Caption());
    QByteArray out = cells.join(u'\t').toUtf8() + '\n';
    const int rows = model.rowCount();
    for (int r = 0; r < rows; ++r) {
        cells.clear();
        for (const ExportColumn& c : cols)
            cells << OneLine(CellText(model, r, c.modelColumn));
        out += cells.join(u'\t').toUtf8() + '\n';
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    }
    file.write(out);
    Commit(file, fileName);
}

// ------------------------------------------------------------------ Excel

constexpr int ExcelMaxRows = 1048576;
constexpr int ExcelMaxColumns = 16384;
// Counted in UTF-16 units by QString::left. libxlsxwriter refuses longer strings, which would end
// the whole export, so longer texts are cut to this length first.
constexpr int ExcelMaxText = 32767;

// Excel number formats quote literal text with double quotes.
QByteArray ExcelNumberFormat(const QString& displayFormat)
{
    // A format such as 0.0' kg' becomes 0.0" kg"; double quotes already there stay as they are.
    QString f = displayFormat;
    f.replace(u'\'', u'"');
    return f.toUtf8();
}

// Owns the library's workbook from the constructor until Close() or the destructor, whichever
// comes first. get() is null when the workbook could not be created and after Close(). Copies are
// forbidden because two owners would close the same book.
class Workbook {
public:
    Workbook(const QString& path, const QString& tmpDir)
        : m_path(QFile::encodeName(path)), m_tmp(QFile::encodeName(tmpDir))
    {
        lxw_workbook_options options{};
        // In this mode the library flushes a row once a later one begins, so the sheet must be
        // filled from top to bottom: the captions in row 0, then the data.
        options.constant_memory = LXW_TRUE;
        // Handed over as a bare pointer; the bytes live in a member so that they last as long as
        // the book.
        options.tmpdir = m_tmp.data();
        options.use_zip64 = LXW_FALSE;   // plain zip: every reader opens it
        m_book = workbook_new_opt(m_path.constData(), &options);
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);   // after a failure: only frees it
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return m_book; }
    lxw_error Close()
    {
        // workbook_close frees the book whether it succeeds or not. Clearing the member first
        // keeps the destructor from closing it a second time.
        lxw_workbook* book = m_book;
        m_book = nullptr;
        return workbook_close(book);
    }

private:
    QByteArray m_path;
    QByteArray m_tmp;
    lxw_workbook* m_book = nullptr;
};

void Check(lxw_error error, const QString& fileName)
{
    if (error != LXW_NO_ERROR)
        WriteFailed(fileName, QString::fromUtf8(lxw_strerror(error)));
}

void ExportExcel(const GridView& view, const QList<ExportColumn>& cols, const QString& fileName, const QString& title)
{
    const DataSetModel& model = *view.Model();
    const int rows = model.rowCount();
    // The captions take one row: 1048575 data rows make 1048576 and still fit, one more is refused
    // before a file is created.
    if (rows + 1 > ExcelMaxRows)
        throw Error(QStringLiteral("要导出的行数（%1）超过了 Excel 工作表的上限 %2 行。").arg(rows).arg(ExcelMaxRows - 1),
                    ErrorCode::Range);
    if (cols.size() > ExcelMaxColumns)
        throw Error(QStringLiteral("要导出的列数超过了 Excel 工作表的上限 %1 列。").arg(ExcelMaxColumns), ErrorCode::Range);

    const QFileInfo target(fileName);
    const QString folder = target.absolutePath();
    QString partial;
    {
        // Opening this creates an empty file with a unique name in the target's own folder, since
        // a rename cannot cross file systems. Auto-removal is off because the name must stay
        // reserved after the block closes the file.
        QTemporaryFile reserve(QDir(folder).filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            WriteFailed(fileName, reserve.errorString());
        partial = reserve.fileName();
    }
    // Declared before the workbook and therefore destroyed after it: the book is done with the
    // partial file by the time this removes it.
    struct RemovePartial {
        QString path;
        ~RemovePartial()
        {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } removePartial{partial};

    Workbook book(partial, QDir::tempPath());
    if (!book.get())
        WriteFailed(fileName, QStringLiteral("不能创建工作簿"));
    // Excel sheet names may not contain these characters nor exceed 31 characters. The title "A/B:
    // C" becomes "AB C".
    QString sheetName;
    for (QChar ch : title)
        if (!QStringLiteral("[]:*?/\\").contains(ch))
            sheetName += ch;
    sheetName = sheetName.left(31).trimmed();
    const QByteArray sheetUtf8 = sheetName.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), sheetName.isEmpty() ? nullptr : sheetUtf8.constData());
    // An empty name, or one the library still refuses, falls back to a null name, for which the
    // library picks its default.
    if (!sheet)
        sheet = workbook_add_worksheet(book.get(), nullptr);
    if (!sheet)
        WriteFailed(fileName, QStringLiteral("不能创建工作表"));

    lxw_format* bold = workbook_add_format(book.get());
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(book.get());
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* timeFormat = workbook_add_format(book.get());
    format_set_num_format(timeFormat, "hh:mm:ss");
    lxw_format* dateTimeFormat = workbook_add_format(book.get());
    format_set_num_format(dateTimeFormat, "yyyy-mm-dd hh:mm:ss");

    // How a column's cells are written, settled once per column. Lookup and check box columns and
    // columns without a field stay Text, since their raw value is not what the grid shows.
    struct Kind {
        enum { Text, Number, Date } kind = Text;
        lxw_format* format = nullptr;
    };
    QList<Kind> kinds;
    for (int i = 0; i < cols.size(); ++i) {
        const GridColumn* c = cols[i].column;
        Kind k;
        const Field* f = c->GetField();
        if (f && ShowsValue(c)) {
            if (IsNumericType(f->DataType())) {
                k.kind = Kind::Number;
                if (!c->DisplayFormat().isEmpty()) {
                    k.format = workbook_add_format(book.get());
                    const QByteArray nf = ExcelNumberFormat(c->DisplayFormat());
                    format_set_num_format(k.format, nf.constData());
                }
            } else if (IsDateType(f->DataType())) {
                k.kind = Kind::Date;
                k.format = f->DataType() == FieldType::Date   ? dateFormat
                           : f->DataType() == FieldType::Time ? timeFormat
                                                              : dateTimeFormat;
            }
        }
        kinds.append(k);
        // Excel counts column widths in characters. The view's width is divided by 7, with 2 as
        // the least: 64 gives about 9.1, 10 gives 2.
        Check(worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i), qMax(2.0, c->Width() / 7.0), nullptr), fileName);
    }
    worksheet_freeze_panes(sheet, 1, 0);

    for (int i = 0; i < cols.size(); ++i) {
        const QByteArray caption = cols[i].column->Caption().left(ExcelMaxText).toUtf8();
        Check(worksheet_write_string(sheet, 0, lxw_col_t(i), caption.constData(), bold), fileName);
    }
    for (int r = 0; r < rows; ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int i = 0; i < cols.size(); ++i) {
            const Kind& k = kinds[i];
            const lxw_col_t col = lxw_col_t(i);
            if (k.kind != Kind::Text) {
                // Typed cells take the raw value instead of the display text, so a sheet can
                // calculate with them. An empty value leaves the cell out rather than writing 0.
                const Variant v = model.CellValue(r, cols[i].modelColumn);
                if (v.IsEmpty())
                    continue;
                if (k.kind == Kind::Number) {
                    Check(worksheet_write_number(sheet, row, col, v.ToDouble(), k.format), fileName);
                } else {
                    // Excel's date serial counts days from 1899-12-30, as the
                    // automation date does.
                    Check(worksheet_write_number(sheet, row, col, v.ToDateTime().ToOADate(), k.format), fileName);
                }
                continue;
            }
            const QString text = CellText(model, r, cols[i].modelColumn);
            if (text.isEmpty())
                continue;
            const QByteArray utf8 = text.left(ExcelMaxText).toUtf8();
            Check(worksheet_write_string(sheet, row, col, utf8.constData(), nullptr), fileName);
        }
    }
    // The finished file is written here, so a full disk may show up at this point. The rename may
    // follow only a successful close.
    Check(book.Close(), fileName);
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        WriteFailed(fileName, QString::fromLocal8Bit(std::strerror(errno)));
    // The rename has used up the partial name; an empty path tells RemovePartial that nothing is
    // left to remove.
    removePartial.path.clear();
}

} // namespace

QString GridExportExtension(GridExportFormat format)
{
    switch (format) {
    case GridExportFormat::Excel:
        return QStringLiteral("xlsx");
    case GridExportFormat::Html:
        return QStringLiteral("html");
    case GridExportFormat::Xml:
        return QStringLiteral("xml");
    case GridExportFormat::Text:
        break;
    }
    // Text comes here through its break, and so would a value outside the enumeration.
    return QStringLiteral("txt");
}

// Throws when the view has no model. A grid without rows still yields a file with its captions.
void ExportGrid(const GridView& view, const QString& fileName, GridExportFormat format, const QString& title)
{
    if (!view.Model())
        throw Error(QStringLiteral("表格没有数据，不能导出。"));
    const QList<ExportColumn> cols = ExportColumns(view);
    switch (format) {
    case GridExportFormat::Excel:
        ExportExcel(view, cols, fileName, title);
        return;
    case GridExportFormat::Html:
        ExportHtml(view, cols, fileName, title);
        return;
    case GridExportFormat::Xml:
        ExportXml(view, cols, fileName, title);
        return;
    case GridExportFormat::Text:
        ExportText(view, cols, fileName);
        return;
    }
}

} // namespace platform::ui
