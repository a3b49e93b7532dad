#pragma once
// Stateless painting routines for bitmaps: transparent, stretched and tiled
// drawing, the parent's image under a control, gradients and trapezoids.
// Bitmaps are QImage; routines that read back what they painted work on a
// QImage, the others on any painter.

#include "controls/widgets/QXCommon.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <array>

class QWidget;

enum TGradientDirection {
    gdDiagonalUp,
    gdDiagonalDown,
    gdHorizontalEnd,
    gdHorizontalCenter,
    gdHorizontalBox,
    gdVerticalEnd,
    gdVerticalCenter,
    gdVerticalBox,
    gdSquareBox,
    gdBigSquareBox
};
using TSmoothFactor = int; // 1 to 8

// P0 top-left, P1 top-right, P2 bottom-right, P3 bottom-left.
using TTrap = std::array<QPoint, 4>;
enum TTrapBevelStyle { bsNone, bsLowered, bsRaised };
enum TTrapDirect { tdLargeToSmall, tdSmallToLarge };
enum TTrapShape { tsLeft, tsCenter, tsRight };

namespace QXGrafx {

// Source part of bitmap stretched into dest; pixels of transparentColor
// are left out. The canvas uses an AND then an OR raster operation and keeps
// the OR mode afterwards: set the composition mode again before a plain copy.
void DrawTransparentBitmap(QPainter& canvas, const QImage& bitmap, const TRect& dest, const TRect& source,
                           TColor transparentColor);
// The same through a mask; the canvas's mode is left as it was.
void DrawFullTransparentBitmap(QPainter& canvas, const QImage& bitmap, const TRect& dest, const TRect& source,
                               TColor transparentColor);
void StretchTransparentBitmap(QPainter& canvas, const QImage& bitmap, const TRect& rect,
                              TColor transparentColor);
// Tiles from rect's top-left, each tile cut at the right and bottom edges.
void TileTransparentBitmap(QPainter& canvas, const QImage& bitmap, const TRect& rect, TColor transparentColor);
void TileBitmap(QPainter& canvas, const QImage& bitmap, const TRect& rect);
// Tiling on a grid anchored at the canvas origin.
void TileRealizedBitmap(QPainter& canvas, const QImage& bitmap, const TRect& rect);
void CenterBitmap(QPainter& canvas, const QImage& bitmap, const TRect& rect);
void StretchBitmap(QPainter& canvas, const QImage& bitmap, const TRect& rect);
// Mirrors top to bottom in place.
void FlipBitmap(QImage& bitmap);

// A block of initialWidth x initialHeight at (x, y) copied onto itself,
// doubling the height until it covers height, then the width.
void BitFillBlit(QImage& dc, int x, int y, int width, int height, int initialWidth, int initialHeight,
                 QPainter::CompositionMode rop = QPainter::CompositionMode_Source);
// Completes a figure whose top-left quarter is painted: the top half is
// mirrored downward, then the left half to the right.
void BoxBitMirrorBlit(QImage& dc, int x, int y, int width, int height,
                      QPainter::CompositionMode rop = QPainter::CompositionMode_Source);

void PaintGradient(QPainter& canvas, const TRect& rect, TGradientDirection direction, TColor startColor,
                   TColor stopColor, TSmoothFactor smoothness);
// Bands along one axis of the area (0, 0) to (thickness, length) for
// vertical, (length, thickness) otherwise, from color1 to color2; with a
// turning point above 0 the second pass runs from it back to color1.
void FillGrad(QImage& dc, bool vertical, int thickness, int turnPoint, int smoothness, TColor color1,
              TColor color2, int length);
// Nested frames of the top-left quarter of width x height, from color1
// outside to color2 inside; the insets shorten the path along y and x.
void FillGradRect(QImage& dc, int width, int height, int smoothness, TColor color1, TColor color2,
                  int insetY, int insetX);
// Diagonal bands; a positive width runs from the bottom-left corner, a
// negative one from the top-left corner.
void FillGradDiag(QImage& dc, int width, int height, int smoothness, TColor color1, TColor color2);

void SetTrapezoid(TTrap& trap, const TRect& bounds, int size, TTrapShape shape, TDirection direction,
                  TTrapDirect trapDirect);
void AdjustTrapezoid(const TTrap& trap, const TRect& bounds, TDirection direction, TTrap& result);
// The point of the line p1-p2 at p3's x (left and right) or y (up and down).
void Intersect(QPoint p1, QPoint p2, QPoint p3, QPoint& result, TDirection direction);
void InflateTrapezoid(TTrap& trap, int n);
void DrawTrapezoidBorder(QPainter& canvas, const TTrap& trap, TTrapBevelStyle style, int width);

// The parent's background and painting under control, drawn on canvas at
// the control's origin. With invalidateParent, a parent that is not one of
// the package's controls is repainted afterwards.
void DrawParentImage(const QWidget* control, QPainter& canvas, bool invalidateParent = false);

} // namespace QXGrafx
