// .xls workbooks (BIFF in a compound file) through FreeXL.

#include "platform/workbook/WorkbookFormats_p.h"

#include <QFile>
#include <freexl.h>

namespace platform::workbook_detail {

// Sits outside the unnamed namespace because the .xlsx reader calls it too.
void FailTooLarge()
{
    throw WorkbookError(QStringLiteral("工作表超过 %1 行或 %2 列").arg(Workbook::MaxRows).arg(Workbook::MaxColumns));
}

namespace {

// Closes the workbook on every way out of ReadXls, including the exceptions thrown halfway through
// a sheet.
struct Handle {
    const void* h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

[[noreturn]] void Fail(const QString& path, int rc)
{
    throw WorkbookError(QStringLiteral("无法读取工作簿 %1（错误 %2）").arg(path).arg(rc));
}

// FreeXL delivers dates and times as text. Text that does not parse is kept as a String cell
// rather than failing the import.
Variant DateCell(const char* text, int type)
{
    const QString s = QString::fromLatin1(text);
    if (type == FREEXL_CELL_TIME) {
        const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
        // A time without a date is put on 1899-12-30, day zero of OLE dates, so its date part
        // counts as 0 days.
        if (t.isValid())
            return DateTime::FromParts(QDate(1899, 12, 30), t);
    } else if (auto dt = DateTime::Parse(s)) {
        return *dt;
    }
    return s;
}

} // namespace

RawSheet ReadXls(const QString& path)
{
    Handle xls;
    int rc = freexl_open(QFile::encodeName(path).constData(), &xls.h);
    if (rc != FREEXL_OK)
        Fail(path, rc);

    // Reused for each query; a password-protected file is refused here, before any sheet is
    // touched.
    unsigned int info = 0;
    if (freexl_get_info(xls.h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        throw WorkbookError(QStringLiteral("工作簿 %1 已加密").arg(path));
    if ((rc = freexl_get_info(xls.h, FREEXL_BIFF_SHEET_COUNT, &info)) != FREEXL_OK)
        Fail(path, rc);
    if (info == 0)
        throw WorkbookError(QStringLiteral("工作簿 %1 没有工作表").arg(path));
    // The dimension and cell calls below work on the active worksheet, so the first one must be
    // selected before them.
    if ((rc = freexl_select_active_worksheet(xls.h, 0)) != FREEXL_OK)
        Fail(path, rc);

    RawSheet sheet;
    // A sheet whose name cannot be had is still read, with an empty name.
    const char* name = nullptr;
    if (freexl_get_worksheet_name(xls.h, 0, &name) == FREEXL_OK && name)
        sheet.name = QString::fromUtf8(name);

    unsigned int rows = 0;
    unsigned short cols = 0;
    if ((rc = freexl_worksheet_dimensions(xls.h, &rows, &cols)) != FREEXL_OK)
        Fail(path, rc);
    // Checked before memory is reserved. Exactly 65536 rows and 256 columns still pass.
    if (rows > unsigned(Workbook::MaxRows) || cols > Workbook::MaxColumns)
        FailTooLarge();

    sheet.rows.reserve(rows);
    for (unsigned int r = 0; r < rows; ++r) {
        VariantArray row;
        row.reserve(cols);
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if ((rc = freexl_get_cell_value(xls.h, r, c, &v)) != FREEXL_OK)
                Fail(path, rc);
            switch (v.type) {
            case FREEXL_CELL_INT:
                // Integers are widened to double, so both numeric cell types arrive as Double, as
                // they do from .xlsx files.
                row << Variant(double(v.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                row << Variant(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                row << Variant(QString::fromUtf8(v.value.text_value));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                row << DateCell(v.value.text_value, v.type);
                break;
            default:
                // Cells of other types become Null but still take their place, so each row has
                // exactly cols cells.
                row << Variant::Null();
                break;
            }
        }
        sheet.rows << std::move(row);
    }
    return sheet;
}

} // namespace platform::workbook_detail
