#pragma once
// The server's windows on a temporary server: CommonAppData with the system
// database copied from the built template, SQLite account sets in DataPath,
// and the message dialogs answered by a script while they are shown.

#include "platform/sql/Connection.h"
#include "server/core/accountsets/AccountSetCreation.h"
#include "server/core/ServiceCore.h"
#include "server/ui/ServerUi.h"
#include "testing/MessageDialogScript.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
class DialogScript : public tallytest::MessageDialogScript {
public:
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
    int Answered(const QString& kind, const QString& text) override
    {
        messages.push_back({kind, text});
        if (kind == u"question")
            return NextAnswer(1);
        if (kind == u"save")
            return NextAnswer(6);
        return 1;
    }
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
