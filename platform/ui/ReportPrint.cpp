#include "platform/ui/ReportPrint.h"

#include "platform/core/Errors.h"
#include "platform/report/Output.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <memory>

namespace platform::ui {

namespace {

// The static is built on first use and starts as an empty function, which PrintReport tests as
// false. The reference lets the setter and PrintReport share one object.
PrintDialogHook& Hook()
{
    static PrintDialogHook hook;
    return hook;
}

// Callers may pass a null error. Nothing here clears an older text, so it means something only
// after a failure result.
void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

// Replaces the hook for the whole process, without a lock; passing an empty function brings
// QPrintDialog back.
void SetPrintDialogHook(PrintDialogHook hook)
{
    Hook() = std::move(hook);
}

// The job's settings are put on the printer before the dialog runs, so the dialog opens with them
// and the user's changes win. The range is read back only afterwards. Cancelling leaves error
// untouched, and no painter has been started by then.
PrintResult PrintReport(const report::PageModel& model, const PrintOptions& options, QWidget* parent, QString* error)
{
    // The paper size below is taken from the first page, so an empty model must stop here.
    if (model.PageCount() == 0) {
        SetError(error, QStringLiteral("报表没有页可以打印。"));
        return PrintResult::Failed;
    }
    // Frees the printer on each return path when it was made here; a printer passed in stays with
    // the caller, along with the settings made on it.
    std::unique_ptr<QPrinter> own;
    if (!options.printer)
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = options.printer ? *options.printer : *own;
    printer.setDocName(options.jobName);
    printer.setCopyCount(std::max(1, options.copies));
    // Puts the painter's origin at the corner of the paper instead of the printable area, so the
    // printer's margins do not shift the drawing.
    printer.setFullPage(true);
    if (!options.printToFile.isEmpty()) {
        // The format is set explicitly so that a file name without the .pdf suffix still gets PDF.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(options.printToFile);
    } else {
        if (!options.printerName.isEmpty())
            printer.setPrinterName(options.printerName);
        // The list of installed printers counts only for native output: a printer passed in that
        // already writes PDF needs none.
        if (!printer.isValid() || (printer.outputFormat() == QPrinter::NativeFormat && QPrinterInfo::availablePrinters().isEmpty())) {
            SetError(error, QStringLiteral("没有可用的打印机。"));
            return PrintResult::Failed;
        }
    }
    const report::Page& first = model.Pages().front();
    // Model sizes are in 0.1 mm: a page of 2100 by 2970 becomes 210 by 297 mm, portrait. The first
    // page decides the paper for the whole job; the loop below does not change it for later pages.
    printer.setPageSize(QPageSize(QSizeF(first.width / 10.0, first.height / 10.0), QPageSize::Millimeter));
    printer.setPageOrientation(first.width > first.height ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFromTo(1, model.PageCount());
    if (options.showDialog) {
        bool accepted = false;
        // The hook gets the printer itself, so a page range it sets is honoured below just like
        // one chosen in the dialog.
        if (Hook()) {
            accepted = Hook()(printer);
        } else {
            QPrintDialog dialog(&printer, parent);
            dialog.setMinMax(1, model.PageCount());
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
            accepted = dialog.exec() == QDialog::Accepted;
        }
        if (!accepted)
            return PrintResult::Cancelled;
    }
    // Pages count from 1 here, and a fromPage of 0 means that no range was set. The end is cut to
    // the report: 8 to 20 on a report of 10 pages prints 8 to 10.
    int from = 1, to = model.PageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(model.PageCount(), printer.toPage() > 0 ? printer.toPage() : to);
    }
    QPainter painter;
    // Starting the painter opens the output, so a file that cannot be written shows up here; the
    // output file name decides which message fits.
    if (!painter.begin(&printer)) {
        SetError(error, printer.outputFileName().isEmpty() ? QStringLiteral("打印机无法开始打印。")
                                                           : QStringLiteral("无法写入文件“%1”。").arg(printer.outputFileName()));
        return PrintResult::Failed;
    }
    // An inch has 254 tenths of a millimetre, so this is device pixels per 0.1 mm: 600 dpi gives
    // about 2.36.
    const double scale = printer.resolution() / 254.0;
    for (int p = from; p <= to; ++p) {
        // begin() has already opened the first sheet. Calling newPage() before the first page as
        // well would put out a blank one.
        if (p > from && !printer.newPage()) {
            painter.end();
            SetError(error, QStringLiteral("打印中断。"));
            return PrintResult::Failed;
        }
        report::DrawPage(painter, model, p - 1, scale);
    }
    // end() completes the output, so an error may appear only now, after the last page was
    // painted.
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        SetError(error, QStringLiteral("打印失败。"));
        return PrintResult::Failed;
    }
    return PrintResult::Printed;
}

// Blocks the calling thread for up to 30 seconds until lp ends. Printed means that lp took the
// job, not that paper came out.
PrintResult PrintRawText(const report::PageModel& model, const QString& queue, const QString& jobName, QString* error)
{
    // The file is removed when this object goes out of scope, which is why lp has to finish before
    // the function returns.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/report-XXXXXX.txt"));
    if (!file.open()) {
        SetError(error, QStringLiteral("无法建立临时文件。"));
        return PrintResult::Failed;
    }
    // open() was needed to create the file and fix its unique name; closing keeps both, and the
    // export then writes to it by name.
    file.close();
    try {
        report::ExportText(model, file.fileName());
    } catch (const platform::Error& e) {
        SetError(error, e.Message());
        return PrintResult::Failed;
    }
    // Arguments go to lp as they are (no shell), so a queue or job name cannot add options.
    QProcess lp;
    // Without a queue the -d option is left out and lp uses its default destination.
    QStringList args{QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-t"), jobName};
    if (!queue.isEmpty())
        args << QStringLiteral("-d") << queue;
    // The double dash ends the options, so what follows is read as a file name.
    args << QStringLiteral("--") << file.fileName();
    lp.start(QStringLiteral("lp"), args);
    // waitForFinished is false on a timeout and also when lp could not be started; in the latter
    // case there is no error output and the message ends after the colon.
    if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        SetError(error, QStringLiteral("无法送往打印队列：%1").arg(QString::fromLocal8Bit(lp.readAllStandardError()).trimmed()));
        return PrintResult::Failed;
    }
    return PrintResult::Printed;
}

// Used both in the dialog's title and in the save dialog's filter. With no default case, a
// compiler can warn about a format added to the enum but not here; a value outside the enum gives
// an empty string.
QString ReportExportCaption(ReportExportFormat format)
{
    switch (format) {
    case ReportExportFormat::Pdf: return QStringLiteral("PDF 文件");
    case ReportExportFormat::Xlsx: return QStringLiteral("Excel 工作簿");
    case ReportExportFormat::Rtf: return QStringLiteral("RTF 文档");
    case ReportExportFormat::Html: return QStringLiteral("HTML 网页");
    case ReportExportFormat::Xml: return QStringLiteral("XML 电子表格");
    case ReportExportFormat::Csv: return QStringLiteral("CSV 文件");
    case ReportExportFormat::Text: return QStringLiteral("文本文件");
    case ReportExportFormat::Ods: return QStringLiteral("OpenDocument 电子表格");
    case ReportExportFormat::Png: return QStringLiteral("PNG 图片");
    case ReportExportFormat::Bmp: return QStringLiteral("BMP 图片");
    case ReportExportFormat::Jpeg: return QStringLiteral("JPEG 图片");
    case ReportExportFormat::Tiff: return QStringLiteral("TIFF 图片");
    }
    return QString();
}

// Without the dot, since callers add it in the file name and in the filter.
QString ReportExportSuffix(ReportExportFormat format)
{
    switch (format) {
    case ReportExportFormat::Pdf: return QStringLiteral("pdf");
    case ReportExportFormat::Xlsx: return QStringLiteral("xlsx");
    case ReportExportFormat::Rtf: return QStringLiteral("rtf");
    case ReportExportFormat::Html: return QStringLiteral("html");
    case ReportExportFormat::Xml: return QStringLiteral("xml");
    case ReportExportFormat::Csv: return QStringLiteral("csv");
    case ReportExportFormat::Text: return QStringLiteral("txt");
    case ReportExportFormat::Ods: return QStringLiteral("ods");
    case ReportExportFormat::Png: return QStringLiteral("png");
    case ReportExportFormat::Bmp: return QStringLiteral("bmp");
    case ReportExportFormat::Jpeg: return QStringLiteral("jpg");
    case ReportExportFormat::Tiff: return QStringLiteral("tif");
    }
    return QString();
}

// The PDF and image writers are given no page range, so their pages are cut out beforehand; the
// other writers get the full model and the options. dpi matters only for images.
void ExportReport(const report::PageModel& model, ReportExportFormat format, const QString& fileName,
                  const report::ExportOptions& options, int dpi)
{
    // Page ranges of the image and PDF outputs: a copy holding those pages.
    const auto range = [&] {
        // Copying the whole model keeps whatever it holds besides the pages. With 5 pages, from 2
        // and to 0 gives pages 2 to 5, and a to of 9 is cut to 5; a start past the end gives no
        // pages.
        report::PageModel part = model;
        const int from = std::max(1, options.fromPage), to = options.toPage <= 0 ? model.PageCount() : options.toPage;
        QList<report::Page> pages;
        for (int i = from; i <= std::min(to, model.PageCount()); ++i)
            pages << model.Pages()[i - 1];
        part.Pages() = pages;
        return part;
    };
    // range() is called only in the cases that need it, so the other formats do not pay for
    // copying the model.
    switch (format) {
    case ReportExportFormat::Pdf: report::ExportPdf(range(), fileName, options.title); break;
    case ReportExportFormat::Xlsx: report::ExportXlsx(model, fileName, options); break;
    case ReportExportFormat::Rtf: report::ExportRtf(model, fileName, options); break;
    case ReportExportFormat::Html: report::ExportHtml(model, fileName, options); break;
    case ReportExportFormat::Xml: report::ExportXml(model, fileName, options); break;
    case ReportExportFormat::Csv: report::ExportCsv(model, fileName, options); break;
    case ReportExportFormat::Text: report::ExportText(model, fileName, options); break;
    case ReportExportFormat::Ods: report::ExportOds(model, fileName, options); break;
    case ReportExportFormat::Png: report::ExportImages(range(), fileName, "PNG", dpi); break;
    case ReportExportFormat::Bmp: report::ExportImages(range(), fileName, "BMP", dpi); break;
    case ReportExportFormat::Jpeg: report::ExportImages(range(), fileName, "JPEG", dpi); break;
    case ReportExportFormat::Tiff: report::ExportImages(range(), fileName, "TIFF", dpi); break;
    }
}

// False stands for a cancel in either dialog and for a failed export alike; the failure has
// already been shown, so the caller need not report it.
bool ExportReportWithDialog(const report::PageModel& model, ReportExportFormat format, const QString& title,
                            QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ReportExportDialog"));
    dialog.setWindowTitle(QStringLiteral("导出为%1").arg(ReportExportCaption(format)));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    auto* all = new QRadioButton(QStringLiteral("全部页"), &dialog);
    all->setObjectName(QStringLiteral("rbAll"));
    all->setChecked(true);
    auto* some = new QRadioButton(QStringLiteral("页码范围"), &dialog);
    some->setObjectName(QStringLiteral("rbRange"));
    auto* from = new QSpinBox(&dialog);
    auto* to = new QSpinBox(&dialog);
    from->setObjectName(QStringLiteral("edFrom"));
    to->setObjectName(QStringLiteral("edTo"));
    // The upper limit is at least 1, so the spin boxes keep a valid range even for an empty model.
    from->setRange(1, std::max(1, model.PageCount()));
    to->setRange(1, std::max(1, model.PageCount()));
    to->setValue(model.PageCount());
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(some);
    rangeRow->addWidget(from);
    rangeRow->addWidget(new QLabel(QStringLiteral("至"), &dialog));
    rangeRow->addWidget(to);
    form->addRow(all);
    form->addRow(rangeRow);
    const bool sheet = format == ReportExportFormat::Xlsx || format == ReportExportFormat::Xml || format == ReportExportFormat::Ods;
    // Relies on the order of the enum: Png and everything after it are images. A new format that
    // is not an image has to go before Png.
    const bool image = format >= ReportExportFormat::Png;
    auto* perPage = new QCheckBox(QStringLiteral("每页一个工作表"), &dialog);
    perPage->setObjectName(QStringLiteral("ckPerPage"));
    auto* numbers = new QCheckBox(QStringLiteral("数字保存为数值"), &dialog);
    numbers->setObjectName(QStringLiteral("ckNumbers"));
    numbers->setChecked(true);
    auto* dpi = new QComboBox(&dialog);
    dpi->setObjectName(QStringLiteral("cbDpi"));
    // The number is stored as item data and read back after the dialog, so the visible text can
    // change freely. Index 1 preselects 150, the same as ExportReport's default.
    for (int d : {96, 150, 200, 300})
        dpi->addItem(QStringLiteral("%1 dpi").arg(d), d);
    dpi->setCurrentIndex(1);
    if (sheet) {
        form->addRow(perPage);
        form->addRow(numbers);
    }
    if (image)
        form->addRow(QStringLiteral("分辨率："), dpi);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("确认"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    report::ExportOptions options;
    options.title = title;
    if (some->isChecked()) {
        // A range entered backwards is turned round: 7 to 3 exports 3 to 7. With all pages chosen,
        // the options keep their default range.
        options.fromPage = std::min(from->value(), to->value());
        options.toPage = std::max(from->value(), to->value());
    }
    options.pageBreaks = sheet ? perPage->isChecked() : true;
    options.numbersAsNumbers = numbers->isChecked();
    const QString suffix = ReportExportSuffix(format);
    // An empty result means the user cancelled. The suffix is only part of the suggested name and
    // the filter; the name that comes back is used as it is.
    const QString fileName = QFileDialog::getSaveFileName(
        parent, QStringLiteral("导出"), QDir::home().filePath(title + u'.' + suffix),
        QStringLiteral("%1 (*.%2)").arg(ReportExportCaption(format), suffix));
    if (fileName.isEmpty())
        return false;
    try {
        ExportReport(model, format, fileName, options, dpi->currentData().toInt());
    } catch (const platform::Error& e) {
        QMessageBox::warning(parent, QStringLiteral("导出"), e.Message());
        return false;
    }
    return true;
}

// The PDF is left in the temporary directory because the mail program reads it after this function
// has returned. True means that xdg-email was started, not that a mail was sent. The same title
// gives the same file path again.
bool MailReport(const report::PageModel& model, const QString& title, QString* error)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    QString name = title.isEmpty() ? QStringLiteral("report") : title;
    // Replaces path separators and other characters that file names may not hold on some systems:
    // "A/B: 1" becomes "A_B_ 1". The mail subject keeps the title unchanged.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString file = QDir(dir).filePath(name + QStringLiteral(".pdf"));
    try {
        report::ExportPdf(model, file, title);
    } catch (const platform::Error& e) {
        SetError(error, e.Message());
        return false;
    }
    if (!QProcess::startDetached(QStringLiteral("xdg-email"),
                                 {QStringLiteral("--subject"), title, QStringLiteral("--attach"), file})) {
        SetError(error, QStringLiteral("无法启动邮件程序（xdg-email）。"));
        return false;
    }
    return true;
}

} // namespace platform::ui
