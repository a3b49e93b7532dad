#pragma once
// The library's own button glyphs and dialog buttons, drawn in code.

#include <QImage>

class QBoxLayout;
class QWidget;
class TQXBitBtn;

namespace printbay {

enum class Glyph { Ok, Cancel, Stop };
QImage DrawGlyph(Glyph glyph, int size = 16);

// A button with caption, object name and glyph, never the auto default.
TQXBitBtn* GlyphButton(QWidget* parent, const QString& caption, const QString& objectName, Glyph glyph);

} // namespace printbay
