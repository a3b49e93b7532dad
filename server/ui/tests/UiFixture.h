#pragma once
// The server's windows on a temporary server: CommonAppData with the system
// database copied from the built template, SQLite account sets in DataPath,
// and the message dialogs answered by a script while they are shown.

#include "controls/forms/QXMsgDialogs.h"
#include "platform/sql/Connection.h"
#include "server/core/AccountSetCreation.h"
#include "server/core/ServiceCore.h"
#include "server/ui/ServerUi.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace uitest {

// A message shown while the script ran: its kind and text.
struct Message {
    QString kind;   // "error", "warning", "information", "question", "save"
    QString text;
    friend bool operator==(const Message&, const Message&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Message& m)
{
    return os << m.kind.toStdString() << ": " << m.text.toStdString();
}

// Answers every message dialog that comes up: questions with the next of
// the given answers (1 yes, 2 no; save questions 6, 7 or 2), 1 when none
// is left; the other boxes are closed.
class DialogScript {
public:
    DialogScript()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    void Answer(std::initializer_list<int> answers) { m_answers.insert(m_answers.end(), answers); }
    std::vector<Message> messages;
    // The texts of the messages of one kind.
    QStringList Texts(const QString& kind) const
    {
        QStringList texts;
        for (const Message& m : messages)
            if (m.kind == kind)
                texts << m.text;
        return texts;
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
        else if (qobject_cast<TAskSaveFrom*>(dialog))
            kind = QStringLiteral("save");
        messages.push_back({kind, dialog->lbInfo->text()});
        int result = 1;
        if ((kind == u"question" || kind == u"save") && !m_answers.empty()) {
            result = m_answers.front();
            m_answers.pop_front();
        } else if (kind == u"save") {
            result = 6;
        }
        dialog->done(result);
    }

    QTimer m_timer;
    std::deque<int> m_answers;
};

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ServerSettings settings;
        settings.InstallPath = QCoreApplication::applicationDirPath();
        settings.CommonAppData = m_dir.filePath(QStringLiteral("common"));
        settings.DataPath = m_dir.filePath(QStringLiteral("data"));
        settings.Conncase = QStringLiteral("1");
        QDir().mkpath(settings.CommonAppData);
        QDir().mkpath(settings.DataPath);
        core = std::make_unique<ServiceCore>(settings);
        core->EnsureSystemDatabase();
        systemDb = core->OpenSystemDatabase();
        ServerUi::ProgressObserver() = nullptr;
        ServerUi::ChooseFile() = [this](QWidget*, bool save, const QString& title, const QString&, const QString& proposed) {
            chosen.push_back({save ? QStringLiteral("save") : QStringLiteral("open"), title + QStringLiteral("|") + proposed});
            return nextFile;
        };
    }
    void TearDown() override
    {
        ServerUi::ProgressObserver() = nullptr;
        ServerUi::ChooseFile() = {};
    }

    QString DataPath() const { return core->Settings().DataPath; }
    QString TempFile(const QString& name) const { return m_dir.filePath(name); }

    AccountSetRow CreateSet(const QString& code, const QString& desc, const QString& name)
    {
        AccountSetRow row;
        row.DBCode = code;
        row.DBDesc = desc;
        row.DBName = name;
        row.DBType = QStringLiteral("SQLITE");
        row.SysLogin = true;
        row = AccountSetCreation::CreateAccountSet(*systemDb, row, {}, core->Settings());
        core->ReloadAccountSets();
        return row;
    }

    // Sends a key press and its release to the focused widget of window.
    static void Key(QWidget* window, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ServiceCore> core;
    std::unique_ptr<platform::sql::Connection> systemDb;
    std::vector<Message> chosen;   // file dialogs asked: kind, title|proposed name
    QString nextFile;              // the file the next dialog answers
};

} // namespace uitest
