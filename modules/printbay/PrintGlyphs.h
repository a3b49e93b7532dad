#pragma once
// The library's own button glyphs and dialog buttons, drawn in code.

#include <QImage>

class QBoxLayout;
class QDialog;
class QWidget;
class TQXBitBtn;

namespace printbay {

// Ok, Cancel, Stop: the dialogs' buttons; the others the print forms'
// picture buttons (zoom 100 %, one page, page width, Excel export, first,
// prior, next and last record).
enum class Glyph { Ok, Cancel, Stop, Zoom100, OnePage, PageWidth, Excel, First, Prior, Next, Last };
QImage DrawGlyph(Glyph glyph, int size = 16);

// A button with caption, object name and glyph, never the auto default.
TQXBitBtn* GlyphButton(QWidget* parent, const QString& caption, const QString& objectName, Glyph glyph);

// "确认" and "取消" (with their glyphs) at the bottom right of layout.
void AddOkCancel(QWidget* dialog, QBoxLayout* layout, TQXBitBtn*& ok, TQXBitBtn*& cancel);

// Shows dialog modally over the host's main window; mrOk or mrCancel.
int ShowCentred(QDialog& dialog);

} // namespace printbay
