#pragma once
// A list of images of one size, as tool bars, trees and buttons keep them.
// Images are stored with their transparency: a masked add turns the pixels
// of the mask colour transparent.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>

class QPainter;

namespace platform {

class ImageList {
public:
    ImageList(int width, int height);
    virtual ~ImageList() = default;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return int(m_images.size()); }

    // Adds the bitmap cut into images of the list's width (the last cell is
    // dropped when it is narrower); pixels equal to maskColor become
    // transparent. Returns the index of the first image, -1 when nothing
    // was added.
    int AddMasked(const QImage& bitmap, QColor maskColor);
    // Adds a transparent image; returns its index.
    int AddBlank();
    // Replaces the image at index with the bitmap's top-left part of the
    // list's size, masked by maskColor. Throws platform::RangeError for an
    // index outside the list.
    void ReplaceMasked(int index, const QImage& bitmap, QColor maskColor);
    void Delete(int index);
    void Clear();

    // The image at index (ARGB, transparent where masked).
    const QImage& Image(int index) const;
    // Draws the image at (x, y): over the canvas when masked, else with its
    // transparent pixels in background.
    void Draw(QPainter& canvas, QPoint at, int index, bool masked, QColor background = QColor()) const;

private:
    QImage Masked(const QImage& bitmap, int left, QColor maskColor) const;
    void CheckIndex(int index) const;

    int m_width;
    int m_height;
    QList<QImage> m_images;
};

} // namespace platform
