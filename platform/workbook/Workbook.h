#pragma once
// Reading the first worksheet of a workbook for row imports.
//
// ReadFirstSheet opens an .xls (BIFF, read through FreeXL) or .xlsx (Office
// Open XML, its zip package inflated through zlib) file by its content, not by its extension,
// and returns the first worksheet in workbook order: the first row as the
// headers, every later row as cells. Cells come as the workbook holds them:
// numbers as Double, texts as String, booleans as Boolean, dates and times
// as DateTime, empty cells as Null. Trailing empty rows are dropped; every
// row has as many cells as there are header columns.
//
// A file that cannot be read, is encrypted, is malformed or is larger than
// MaxRows rows or MaxColumns columns throws WorkbookError; nothing is
// returned partially.

#include "platform/core/Errors.h"
#include "platform/core/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

class WorkbookError : public Error {
public:
    explicit WorkbookError(QString message) : Error(std::move(message), ErrorCode::Format) {}
};

struct WorkbookSheet {
    QString name;
    QStringList headers;           // first row, cell texts trimmed
    QList<VariantArray> rows;      // later rows, each headers.size() cells
};

class Workbook {
public:
    static constexpr int MaxRows = 65536;   // header row included
    static constexpr int MaxColumns = 256;

    static WorkbookSheet ReadFirstSheet(const QString& path);

    // The text a cell gives a text field: whole numbers without a decimal
    // part ("12", not "12.0"), other numbers in their shortest form,
    // booleans as "1"/"0", dates as ISO text; Null gives an empty text.
    static QString CellText(const Variant& cell);
};

} // namespace platform
