#pragma once
// Small .xlsx sheets for the voucher import and export tests, written
// through libxlsxwriter: a cell is empty (std::monostate), a text, a number
// or a date (written as an Excel date with the format "yyyy-mm-dd").

#include <QDate>
#include <QString>
#include <variant>
#include <vector>
#include <xlsxwriter.h>

namespace vouchertest {

using SheetCell = std::variant<std::monostate, QString, double, QDate>;
using SheetRow = std::vector<SheetCell>;

// Writes rows (the first one the headers) into the first sheet of path;
// false when the workbook could not be written.
inline bool WriteXlsx(const QString& path, const std::vector<SheetRow>& rows)
{
    lxw_workbook* book = workbook_new(path.toLocal8Bit().constData());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "凭证");
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const auto row = lxw_row_t(r);
            const auto col = lxw_col_t(c);
            const SheetCell& cell = rows[r][c];
            if (const auto* text = std::get_if<QString>(&cell)) {
                worksheet_write_string(sheet, row, col, text->toUtf8().constData(), nullptr);
            } else if (const auto* number = std::get_if<double>(&cell)) {
                worksheet_write_number(sheet, row, col, *number, nullptr);
            } else if (const auto* date = std::get_if<QDate>(&cell)) {
                lxw_datetime dt{date->year(), date->month(), date->day(), 0, 0, 0.0};
                worksheet_write_datetime(sheet, row, col, &dt, dateFormat);
            }
        }
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

} // namespace vouchertest
