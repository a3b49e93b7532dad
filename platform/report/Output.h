#pragma once
// Drawing the page model: onto any painter (preview, printer), as PDF
// (QPdfWriter) and as page images.

#include "platform/report/PageModel.h"

#include <QString>
#include <QStringList>

class QPainter;

namespace platform::report {

// Draws page pageIndex with the painter's origin at the page's top left
// corner, scale device pixels per 0.1 mm.
void DrawPage(QPainter& painter, const PageModel& model, int pageIndex, double scale);

// Writes every page to a PDF file (title in its information); throws IoError.
void ExportPdf(const PageModel& model, const QString& fileName, const QString& title = QString());

// Page images: format "PNG", "BMP", "JPEG" or "TIFF" at dpi dots per inch.
// One page: fileName itself; more: "name-1.png", "name-2.png", … beside
// it. Returns the files written; throws IoError (and writes nothing more)
// when a file cannot be written or the format is missing.
QStringList ExportImages(const PageModel& model, const QString& fileName, const QByteArray& format, int dpi = 150);
QImage RenderPage(const PageModel& model, int pageIndex, int dpi);

} // namespace platform::report
