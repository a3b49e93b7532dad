#pragma once
// Answers the message dialogs (controls/forms/QXMsgDialogs.h) that come up
// while a test drives a window: every 5 ms the active modal message dialog,
// if one is shown, is handed to Answered with its kind and text and closed
// with the result it gives. Questions take the scripted answers in order
// through NextAnswer. Header only: include it where the message dialogs
// are linked (QXPackage).

#include "controls/forms/QXMsgDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <initializer_list>

namespace tallytest {

// "error", "warning", "question", "save" or "information".
inline QString MessageDialogKind(const TQXMessageDialog* dialog)
{
    if (qobject_cast<const TErrorInfoFrom*>(dialog))
        return QStringLiteral("error");
    if (qobject_cast<const TWarningInfoFrom*>(dialog))
        return QStringLiteral("warning");
    if (qobject_cast<const TAskDialogFrom*>(dialog))
        return QStringLiteral("question");
    if (qobject_cast<const TAskSaveFrom*>(dialog))
        return QStringLiteral("save");
    return QStringLiteral("information");
}

class MessageDialogScript {
public:
    MessageDialogScript()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    virtual ~MessageDialogScript() = default;
    MessageDialogScript(const MessageDialogScript&) = delete;
    MessageDialogScript& operator=(const MessageDialogScript&) = delete;

    // Answers for the questions to come (1 yes, 2 no; save questions 6, 7 or 2).
    void Answer(std::initializer_list<int> answers) { m_answers.insert(m_answers.end(), answers); }

protected:
    // The result the dialog of kind (MessageDialogKind) showing text closes with.
    virtual int Answered(const QString& kind, const QString& text) = 0;
    // The next scripted answer, none when none is left.
    int NextAnswer(int none)
    {
        if (m_answers.empty())
            return none;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

private:
    void Poll()
    {
        auto* dialog = qobject_cast<TQXMessageDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        dialog->done(Answered(MessageDialogKind(dialog), dialog->lbInfo->text()));
    }

    QTimer m_timer;
    std::deque<int> m_answers;
};

// Records every message as "kind text" and answers it: a scripted answer
// (Answer) first, else answer (1: OK and yes).
struct RecordedMessages : MessageDialogScript {
    QStringList seen;
    int answer = 1;

protected:
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return NextAnswer(answer);
    }
};

} // namespace tallytest
