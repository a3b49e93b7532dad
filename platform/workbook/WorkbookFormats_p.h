#pragma once
// The two file formats behind Workbook::ReadFirstSheet. Each returns the
// first worksheet's cells by row index (row 0 being the sheet's first row),
// throwing WorkbookError for what it cannot read.

#include "platform/workbook/Workbook.h"

namespace platform::workbook_detail {

struct RawSheet {
    QString name;
    QList<VariantArray> rows;
};

RawSheet ReadXls(const QString& path);
RawSheet ReadXlsx(const QString& path);

// Throws the error for a sheet larger than the import reads.
[[noreturn]] void FailTooLarge();

} // namespace platform::workbook_detail
