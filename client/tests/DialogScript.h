#pragma once
// Answers the message dialogs (QXMsgDialogs.h) that come up while a test
// drives a form: each is recorded with its kind and text and closed;
// questions take the next scripted answer (1 yes, 2 no), 1 when none is
// left. Also renders a widget to $TMPDIR/tally-render/<name>.png.

#include "testing/MessageDialogScript.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QWidget>

namespace dialogtest {

class DialogScript : public tallytest::MessageDialogScript {
public:
    // "warning: text", "information: text", "error: text", "question: text".
    QStringList messages;
    QString Last() const { return messages.isEmpty() ? QString() : messages.last(); }
    QStringList Take()
    {
        QStringList out = messages;
        messages.clear();
        return out;
    }

private:
    int Answered(const QString& kind, const QString& text) override
    {
        // Save questions count as information here and are closed with 1.
        const QString shown = kind == u"save" ? QStringLiteral("information") : kind;
        messages << shown + QStringLiteral(": ") + text;
        return shown == u"question" ? NextAnswer(1) : 1;
    }
};

inline bool Render(QWidget* widget, const QString& name)
{
    const QString dir = QDir::temp().filePath(QStringLiteral("tally-render"));
    QDir().mkpath(dir);
    return widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace dialogtest
