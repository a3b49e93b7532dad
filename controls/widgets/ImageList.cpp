/*
 * Keeps a list of ARGB images of one size, cut from bitmaps, and paints them. Images taken from a
 * bitmap pass through one routine that cuts out a cell and clears the mask colour, so drawing
 * later needs no mask of its own. Access by index is checked first and throws RangeError when it
 * falls outside the list.
 */
#include "controls/widgets/ImageList.h"

#include "platform/core/Errors.h"

#include <QPainter>

namespace platform {

// A width of at least 1 keeps the cutting loop in AddMasked moving forward.
ImageList::ImageList(int width, int height) : m_width(std::max(width, 1)), m_height(std::max(height, 1)) {}

QImage ImageList::Masked(const QImage& bitmap, int left, QColor maskColor) const
{
    QImage cell(m_width, m_height, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    {
        QPainter p(&cell);
        p.drawImage(QPoint(0, 0), bitmap, QRect(left, 0, m_width, m_height));
    }
    // An invalid colour means no masking. The mask is made fully opaque, so a half-transparent
    // pixel of the same colour is kept.
    if (maskColor.isValid()) {
        const QRgb mask = maskColor.rgb() | 0xFF000000u;
        for (int y = 0; y < m_height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
            for (int x = 0; x < m_width; ++x)
                if (line[x] == mask)
                    line[x] = 0;
        }
    }
    return cell;
}

int ImageList::AddMasked(const QImage& bitmap, QColor maskColor)
{
    if (bitmap.isNull())
        return -1;
    const QImage source = bitmap.convertToFormat(QImage::Format_ARGB32);
    const int first = Count();
    // With a width of 16, a bitmap 40 wide gives cells at 0 and 16; the last 8 columns are
    // dropped.
    for (int left = 0; left + m_width <= source.width(); left += m_width)
        m_images.append(Masked(source, left, maskColor));
    return Count() > first ? first : -1;
}

int ImageList::AddBlank()
{
    QImage blank(m_width, m_height, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    m_images.append(blank);
    return Count() - 1;
}

void ImageList::ReplaceMasked(int index, const QImage& bitmap, QColor maskColor)
{
    CheckIndex(index);
    m_images[index] = Masked(bitmap.convertToFormat(QImage::Format_ARGB32), 0, maskColor);
}

void ImageList::Delete(int index)
{
    CheckIndex(index);
    m_images.removeAt(index);
}

void ImageList::Clear()
{
    m_images.clear();
}

const QImage& ImageList::Image(int index) const
{
    CheckIndex(index);
    return m_images[index];
}

void ImageList::Draw(QPainter& canvas, QPoint at, int index, bool masked, QColor background) const
{
    const QImage& image = Image(index);
    if (!masked)
        canvas.fillRect(QRect(at, image.size()), background.isValid() ? background : QColor(Qt::white));
    canvas.drawImage(at, image);
}

void ImageList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw RangeError(QStringLiteral("Image index %1 out of range (%2 images)").arg(index).arg(Count()));
}

} // namespace platform
