#pragma once
// The period-end forms' tests: a form prepared and shown as the shell shows
// a module, and its picture, written to $TALLY_RENDER_DIR when it is set.

#include "framework/QXCustomChildForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QSize>
#include <QWidget>

#include <memory>

namespace periodtest {

// The form prepared, shown to the module and on the screen.
template <class Form>
std::unique_ptr<Form> Shown()
{
    std::unique_ptr<Form> form(TQXCustomForm::Create<Form>());
    bool canShow = true;
    form->PrepareModule(canShow);
    form->ShowModule(canShow);
    form->show();
    return form;
}

// The picture of a widget at size when given, else as it stands.
inline void Render(QWidget& w, const QString& name, const QSize& size = QSize())
{
    const QString dir = qEnvironmentVariable("TALLY_RENDER_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    if (size.isValid())
        w.resize(size);
    w.show();
    QCoreApplication::processEvents();   // the grids' scroll bars follow the layout
    w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The picture at width, as high as the widget wants plus a margin.
inline void Render(QWidget& w, const QString& name, int width)
{
    Render(w, name, QSize(width, w.sizeHint().height() + 40));
}

} // namespace periodtest
