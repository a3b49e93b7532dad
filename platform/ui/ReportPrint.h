#pragma once
// Printing a prepared report on a printer (QPrinter), with or without the
// print dialog, and the export dialogs of the report outputs.

#include "platform/report/Exports.h"
#include "platform/report/PageModel.h"

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace platform::ui {

enum class PrintResult { Printed, Cancelled, Failed };

struct PrintOptions {
    bool showDialog = true;
    QString jobName;          // the document name the spooler shows
    QString printToFile;      // non-empty: a PDF file instead of a printer
    QString printerName;      // empty: the default printer
    int copies = 1;
    // A printer kept by the caller across several jobs (a batch printed with
    // the dialog once): the dialog's choices stay for the later jobs. When
    // set, printToFile and printerName change it only when not empty.
    QPrinter* printer = nullptr;
};

// Stands in for the print dialog (tests): true prints, false cancels.
using PrintDialogHook = std::function<bool(QPrinter& printer)>;
void SetPrintDialogHook(PrintDialogHook hook);

// Prints every page (or the range the dialog chose). error gets the reason
// of a failure ("没有可用的打印机", a file that cannot be written, …).
PrintResult PrintReport(const report::PageModel& model, const PrintOptions& options, QWidget* parent = nullptr,
                        QString* error = nullptr);

// Dot-matrix printers: the text export sent raw to a CUPS queue (lp -o raw).
PrintResult PrintRawText(const report::PageModel& model, const QString& queue, const QString& jobName,
                         QString* error = nullptr);

// The export formats of the preview's export menu.
enum class ReportExportFormat { Pdf, Xlsx, Rtf, Html, Xml, Csv, Text, Ods, Png, Bmp, Jpeg, Tiff };
QString ReportExportCaption(ReportExportFormat format);   // "PDF 文件", "Excel 工作簿", …
QString ReportExportSuffix(ReportExportFormat format);    // "pdf", "xlsx", …

// The options dialog of an export (page range; sheets per page and numbers
// for spreadsheets; resolution for images) followed by the save dialog.
// Returns false when cancelled; exports and reports a failure to the user.
bool ExportReportWithDialog(const report::PageModel& model, ReportExportFormat format, const QString& title,
                            QWidget* parent = nullptr);
// Without dialogs; throws IoError.
void ExportReport(const report::PageModel& model, ReportExportFormat format, const QString& fileName,
                  const report::ExportOptions& options, int dpi = 150);

// Hands a PDF of the report to the desktop's mail program (xdg-email
// --attach); false with error when it cannot be started.
bool MailReport(const report::PageModel& model, const QString& title, QString* error = nullptr);

} // namespace platform::ui
