#pragma once
// The period-end forms' tests: the message boxes recorded as "kind:text"
// and their questions answered in order, and the forms' pictures, written
// to $TALLY_RENDER_DIR when it is set.

#include "testing/MessageDialogScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QWidget>

namespace periodtest {

// Records every message; a question takes the next scripted answer (no
// when none is left).
class Messages : public tallytest::MessageDialogScript {
public:
    QStringList texts;

protected:
    int Answered(const QString& kind, const QString& text) override
    {
        texts << kind + u':' + text;
        return kind == u"question" ? NextAnswer(2) : 1;
    }
};

inline void Render(QWidget& w, const QString& name, int width = 520)
{
    const QString dir = qEnvironmentVariable("TALLY_RENDER_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w.resize(width, w.sizeHint().height() + 40);
    QCoreApplication::processEvents();   // the grids' scroll bars follow the layout
    w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace periodtest
