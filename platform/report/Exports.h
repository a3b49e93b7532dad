#pragma once
// Exports of the page model to documents other programs open.
//
// The spreadsheet-like exports (.xlsx, XML spreadsheet, OpenDocument
// spreadsheet, CSV, text) lay the page's texts on a grid: a column per
// distinct left edge over the whole report, a row per distinct top edge of
// each page. Texts aligned right that read as numbers (blanks and thousands
// separators allowed) become numbers where the format has them. RTF and
// HTML keep the positions on the page.
//
// Every export writes to a temporary file and renames it at the end, so a
// failed export leaves no half file; failures throw IoError.

#include "platform/report/PageModel.h"

#include <QString>

namespace platform::report {

struct ExportOptions {
    int fromPage = 1, toPage = 0;   // 1-based; 0: to the last page
    bool pageBreaks = true;         // spreadsheets: a page per sheet (.xlsx, ODS, XML); text: form feeds
    bool numbersAsNumbers = true;   // spreadsheets: right-aligned numeric texts as numbers
    QString title;                  // document title (HTML, RTF, PDF)
};

void ExportXlsx(const PageModel& model, const QString& fileName, const ExportOptions& options = {});
void ExportRtf(const PageModel& model, const QString& fileName, const ExportOptions& options = {});
void ExportHtml(const PageModel& model, const QString& fileName, const ExportOptions& options = {});
void ExportXml(const PageModel& model, const QString& fileName, const ExportOptions& options = {});   // XML spreadsheet
void ExportCsv(const PageModel& model, const QString& fileName, const ExportOptions& options = {});   // ";" separated, UTF-8
void ExportText(const PageModel& model, const QString& fileName, const ExportOptions& options = {});
void ExportOds(const PageModel& model, const QString& fileName, const ExportOptions& options = {});

// The grid the spreadsheet-like exports share (for tests and the text export).
struct TextGrid {
    struct Cell {
        int column;
        QString text;
        bool number;     // right-aligned and numeric
        double value;
        bool bold;
    };
    struct Row {
        int page;        // 0-based
        int y;
        QList<Cell> cells;
    };
    QList<int> columns;  // left edges, 0.1 mm
    QList<Row> rows;
};
TextGrid BuildTextGrid(const PageModel& model, const ExportOptions& options);

} // namespace platform::report
