#pragma once
// Answers the message dialogs (QXMsgDialogs.h) that come up while a test
// drives a form: each is recorded with its kind and text and closed;
// questions take the next scripted answer (1 yes, 2 no), 1 when none is
// left. Also renders a widget to $TMPDIR/tally-render/<name>.png.

#include "controls/forms/QXMsgDialogs.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>

namespace dialogtest {

class DialogScript {
public:
    DialogScript()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    void Answer(std::initializer_list<int> answers) { m_answers.insert(m_answers.end(), answers); }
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
    void Poll()
    {
        auto* dialog = qobject_cast<TQXMessageDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        QString kind = QStringLiteral("information");
        if (qobject_cast<TErrorInfoFrom*>(dialog))
            kind = QStringLiteral("error");
        else if (qobject_cast<TWarningInfoFrom*>(dialog))
            kind = QStringLiteral("warning");
        else if (qobject_cast<TAskDialogFrom*>(dialog))
            kind = QStringLiteral("question");
        messages << kind + QStringLiteral(": ") + dialog->lbInfo->text();
        int result = 1;
        if (kind == u"question" && !m_answers.empty()) {
            result = m_answers.front();
            m_answers.pop_front();
        }
        dialog->done(result);
    }

    QTimer m_timer;
    std::deque<int> m_answers;
};

inline bool Render(QWidget* widget, const QString& name)
{
    const QString dir = QDir::temp().filePath(QStringLiteral("tally-render"));
    QDir().mkpath(dir);
    return widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace dialogtest
