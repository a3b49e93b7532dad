/*
 * Paints the pages of a PageModel and writes them out as PDF or image files. DrawPage does the
 * drawing: it scales the painter so that item coordinates can be used as they stand, in 0.1 mm.
 * ExportPdf keeps one QPainter open and moves it from page to page, while ExportImages goes
 * through RenderPage, which draws onto a fresh image per page. Both paths take the scale as dpi /
 * 254, since an inch is 254 tenths of a millimetre.
 */
#include "platform/report/Output.h"

#include "platform/core/Errors.h"
#include "platform/report/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace platform::report {

namespace {

int AlignFlags(const ItemStyle& s)
{
    int flags = s.hAlign == HAlign::Center ? Qt::AlignHCenter : s.hAlign == HAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
    flags |= s.vAlign == VAlign::Center ? Qt::AlignVCenter : s.vAlign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignTop;
    if (s.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// The width is in the 0.1 mm units of the items, so 2 gives 0.2 mm. A width of 0 becomes 0.5,
// because Qt takes a zero-width pen as cosmetic and draws it one pixel thin at whatever scale.
QPen LinePen(const ItemStyle& s)
{
    QPen pen{QColor::fromRgba(s.color)};
    pen.setWidthF(std::max<double>(0.5, s.lineWidth));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Draws the sides whose bits are set: frame 5 is FrameLeft + FrameRight, two vertical lines. It
// replaces the painter's pen, so callers set their own before drawing more.
void DrawFrame(QPainter& p, const ItemStyle& s, const QRectF& r)
{
    if (!s.frame)
        return;
    p.setPen(LinePen(s));
    if (s.frame & FrameLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (s.frame & FrameTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (s.frame & FrameRight)
        p.drawLine(r.topRight(), r.bottomRight());
    if (s.frame & FrameBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

} // namespace

void DrawPage(QPainter& painter, const PageModel& model, int pageIndex, double scale)
{
    if (pageIndex < 0 || pageIndex >= model.PageCount())
        return;
    const Page& page = model.Pages()[pageIndex];
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Index of the style whose font the painter holds, so that a run of texts in one style builds
    // its font once; -1 means none yet.
    int fontStyle = -1;
    for (const Item& item : page.items) {
        const ItemStyle& s = model.StyleOf(page, item);
        const QRectF r(item.x, item.y, page.W(item), page.H(item));
        switch (s.kind) {
        case ItemKind::Text: {
            if (s.fill)
                painter.fillRect(r, QColor::fromRgba(s.fill));
            if (item.length) {
                if (fontStyle != page.looks[item.look].style) {
                    painter.setFont(StyleFont(s, painter.device()->logicalDpiY() / 254.0));
                    fontStyle = page.looks[item.look].style;
                }
                painter.setPen(QColor::fromRgba(s.color));
                // The text keeps 5 units (0.5 mm) clear of its box on each side: a box 200 wide
                // leaves 190.
                painter.drawText(r.adjusted(5, 5, -5, -5), AlignFlags(s), page.Text(item).toString());
            }
            DrawFrame(painter, s, r);
            break;
        }
        case ItemKind::Line:
            painter.setPen(LinePen(s));
            painter.drawLine(QPointF(item.x, item.y), QPointF(item.x + page.W(item), item.y + page.H(item)));
            break;
        case ItemKind::Rect:
            if (s.fill)
                painter.fillRect(r, QColor::fromRgba(s.fill));
            DrawFrame(painter, s, r);
            break;
        case ItemKind::Picture:
            if (item.data < std::uint32_t(model.Images().size()))
                painter.drawImage(r, model.Images()[int(item.data)]);
            DrawFrame(painter, s, r);
            break;
        case ItemKind::RichText: {
            QTextDocument doc;
            doc.setDefaultFont(StyleFont(s, painter.device()->logicalDpiY() / 254.0));
            doc.setHtml(page.Text(item).toString());
            doc.setTextWidth(r.width());
            // The saved state confines the shift and the clip to this item. After the shift the
            // box starts at (0, 0), so the clip is given from there; taller content is cut off.
            painter.save();
            painter.translate(r.topLeft());
            painter.setClipRect(QRectF(0, 0, r.width(), r.height()));
            QAbstractTextDocumentLayout::PaintContext context;
            doc.documentLayout()->draw(&painter, context);
            painter.restore();
            DrawFrame(painter, s, r);
            fontStyle = -1;
            break;
        }
        }
    }
    painter.restore();
}

void ExportPdf(const PageModel& model, const QString& fileName, const QString& title)
{
    QPdfWriter pdf(fileName);
    if (!pdf.setPageSize(QPageSize(QSizeF(210, 297), QPageSize::Millimeter)))
        throw IoError(QStringLiteral("无法写入文件“%1”").arg(fileName));
    pdf.setResolution(600);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Tally"));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    const auto sizeOf = [&](int i) {
        const Page& p = model.Pages()[i];
        return QPageSize(QSizeF(p.width / 10.0, p.height / 10.0), QPageSize::Millimeter);
    };
    if (model.PageCount() > 0)
        pdf.setPageSize(sizeOf(0));
    QPainter painter;
    if (!painter.begin(&pdf))
        throw IoError(QStringLiteral("无法写入文件“%1”").arg(fileName));
    const double scale = pdf.resolution() / 254.0;
    for (int i = 0; i < model.PageCount(); ++i) {
        if (i > 0) {
            // The size applies to pages begun after the call, so it is set before newPage, and for
            // the first page before the painter begins.
            pdf.setPageSize(sizeOf(i));
            pdf.newPage();
        }
        DrawPage(painter, model, i, scale);
    }
    if (!painter.end())
        throw IoError(QStringLiteral("无法写入文件“%1”").arg(fileName));
}

// pageIndex must be in range, as the page is read before DrawPage checks it. Sizes round up to
// keep partial pixels: 2100 x 2970 at 150 dpi is 1240.2 x 1753.9, thus 1241 x 1754.
QImage RenderPage(const PageModel& model, int pageIndex, int dpi)
{
    const Page& page = model.Pages()[pageIndex];
    const double scale = dpi / 254.0;
    QImage image(int(std::ceil(page.width * scale)), int(std::ceil(page.height * scale)), QImage::Format_RGB32);
    // The resolution is set before painting because DrawPage sizes fonts by the device's logical
    // dpi.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawPage(painter, model, pageIndex, scale);
    return image;
}

QStringList ExportImages(const PageModel& model, const QString& fileName, const QByteArray& format, int dpi)
{
    // Checked before the loop, so an unsupported format writes no file. Qt lists the formats in
    // lower case, hence toLower.
    if (!QImageWriter::supportedImageFormats().contains(format.toLower()))
        throw IoError(QStringLiteral("不支持图片格式 %1").arg(QString::fromLatin1(format)));
    QStringList written;
    const QFileInfo info(fileName);
    for (int i = 0; i < model.PageCount(); ++i) {
        const QString name = model.PageCount() == 1
                                 ? fileName
                                 : info.dir().filePath(QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(i + 1).arg(info.suffix()));
        QImageWriter writer(name, format);
        if (!writer.write(RenderPage(model, i, dpi)))
            throw IoError(QStringLiteral("无法写入文件“%1”：%2").arg(name, writer.errorString()));
        written << name;
    }
    return written;
}

} // namespace platform::report
