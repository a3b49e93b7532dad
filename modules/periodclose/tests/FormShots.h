#pragma once
// The period-end form tests' module forms: one made, prepared and shown as
// the shell shows it, and its picture in $TALLY_RENDER_DIR when that is set.

#include "controls/forms/QXFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QSize>
#include <QWidget>

#include <memory>

namespace periodtest {

template <class Form>
std::unique_ptr<Form> ShownForm()
{
    std::unique_ptr<Form> form(TQXCustomForm::Create<Form>());
    bool canShow = true;
    form->PrepareModule(canShow);
    form->ShowModule(canShow);
    form->show();
    return form;
}

// The picture of a widget (at size when given, else as it stands).
inline void Render(QWidget& w, const QString& name, const QSize& size = QSize())
{
    const QString dir = qEnvironmentVariable("TALLY_RENDER_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    if (size.isValid())
        w.resize(size);
    w.show();
    QCoreApplication::processEvents();
    w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace periodtest
