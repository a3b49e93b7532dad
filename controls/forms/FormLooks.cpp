/*
 * Puts a font family, a point size and the button-face colour onto a window by editing copies of
 * its font and palette, so other attributes stay.
 */
#include "controls/forms/FormLooks.h"

#include "controls/widgets/QXCommon.h"

#include <QFont>
#include <QPalette>

namespace QXFrame {

void ApplyFormFace(QWidget* form, const QString& fontName, int fontSize)
{
    QFont f = form->font();
    if (f.family() != fontName || f.pointSize() != fontSize) {
        f.setFamily(fontName);
        f.setPointSize(fontSize);
        form->setFont(f);
    }
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, QXCommon::ToQColor(clBtnFace));
    form->setPalette(pal);
}

} // namespace QXFrame
