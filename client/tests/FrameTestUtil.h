/*
 * Gives tests a real frame whose visible effects are recorded instead of shown or acted on, plus
 * access to what the test libraries log. FrameTest builds a shell, puts a TestFrame on it and
 * loads the module table, so that a test can open modules by code and look at the resulting
 * widgets by handle. Two records run side by side: the frame's own string lists, and the log kept
 * in an application property. That property outlives each fixture, so it is emptied both before
 * and after a test.
 */
#pragma once
// Helpers of the loader and frame tests: a frame with a recording status
// bar, the module table of the test libraries (tests/plugins) and the call
// log those libraries write into the application's property "qxtest.log".

#include "client/ChildShell.h"
#include "client/FormHandles.h"
#include "client/QXUIShell.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "client/tests/ShellTestUtil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStatusBar>
#include <QStringList>
#include <functional>

namespace frametest {

// Reading empties the log, so a second call returns only the lines written since the first. Keep
// the result if it is needed for more than one check.
inline QStringList TakeLog()
{
    const QStringList log = qApp->property("qxtest.log").toStringList();
    qApp->setProperty("qxtest.log", QStringList());
    return log;
}

// The log lines that start with one of the operations (e.g. "close").
inline QStringList Only(const QStringList& log, const QStringList& operations)
{
    QStringList out;
    for (const QString& line : log) {
        // The operation is the second space-separated word: for "A close 3" it is "close". A line
        // of one word gives an empty operation.
        const QString op = line.section(QLatin1Char(' '), 1, 1);
        if (operations.contains(op))
            out << line;
    }
    return out;
}

// MCode, DllFile, ClassName rows.
inline platform::DataPacket ModulePacket(const QList<QStringList>& rows)
{
    platform::ClientDataSet table;
    table.AddField(QStringLiteral("MCode"), platform::FieldType::String, 20);
    table.AddField(QStringLiteral("DllFile"), platform::FieldType::String, 100);
    table.AddField(QStringLiteral("ClassName"), platform::FieldType::String, 60);
    table.CreateDataSet();
    // QStringList::value gives an empty string past the end, so a row with fewer than three
    // entries is still accepted.
    for (const QStringList& row : rows)
        table.AppendRecord({platform::Variant(row.value(0)), platform::Variant(row.value(1)),
                            platform::Variant(row.value(2))});
    return table.Data();
}

// The module table of the test libraries.
inline platform::DataPacket TestModules()
{
    // File names vary on purpose: with and without extension, in upper case, and with ".so". SFMF,
    // LIST and DOC thus name one library in three spellings.
    return ModulePacket({
        {"SFMF", "qxtest_chain.dll", "TMainForm"},
        {"LIST", "qxtest_chain", "TList"},
        {"DOC", "QXTEST_CHAIN.DLL", "TDoc"},
        {"SUB", "qxtest_chain", "TSub"},
        {"SD01", "qxtest_chain", "TSD01"},
        {"SD011", "qxtest_chain", "TSD011"},
        {"NOFORM", "qxtest_chain", "TNoForm"},
        {"OTHER", "qxtest_chain2", "TOther"},
        {"OTHER2", "qxtest_chain2.so", "TOther2"},
    });
}

class TestFrame : public TQXCustomMDIForm {
public:
    explicit TestFrame(TChildShell& shell) : TQXCustomMDIForm(shell) {}

    QStringList calls;
    QStringList errors;
    // Left empty, the log-in counts as successful. The call is recorded either way.
    std::function<bool()> loginSequence;
    // Stays -1 until HaltProcess is called, which here only stores the code so that the test
    // process goes on.
    int halted = -1;

    bool LoginSequence() override
    {
        calls << QStringLiteral("LoginSequence");
        return loginSequence ? loginSequence() : true;
    }
    void SetBusy(bool busy) override { m_busyCalls += busy ? 1 : 0; }
    void ClearStatus() override { calls << QStringLiteral("ClearStatus"); }
    void SetModuleTitle(const QString& title) override
    {
        calls << QStringLiteral("Title ") + title;
        setWindowTitle(title);
    }
    void StatusInformation(const QString& text, const QString& icon) override
    {
        // Both texts go into one arg call, so a "%2" inside the text is not replaced by the icon.
        calls << QStringLiteral("I %1 %2").arg(text, icon);
        statusBar()->showMessage(text);
    }
    void StatusWarning(const QString& text, const QString& icon) override { calls << QStringLiteral("W %1 %2").arg(text, icon); }
    void StatusError(const QString& text, const QString& icon) override { calls << QStringLiteral("E %1 %2").arg(text, icon); }

    using TQXCustomMDIForm::CanCloseFrame;

protected:
    void HaltProcess(int code) override { halted = code; }
    void ShowApplicationError(const QString& message) override { errors << message; }

private:
    int m_busyCalls = 0;
};

// Lets queued events (form messages, deferred deletes) run.
inline void Drain()
{
    // Handling one event may post another, so three rounds are made. Longer chains than that may
    // still be pending afterwards.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        // Qt holds deferred deletes back outside a running event loop unless they are asked for by
        // type, as here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A shell without a server, a frame and the test libraries' module table.
class FrameTest : public shelltest::CleanKey {
protected:
    void SetUp() override
    {
        CleanKey::SetUp();
        TakeLog();
        shell = std::make_unique<TChildShell>();
        frame = std::make_unique<TestFrame>(*shell);
        frame->LoadModules(TestModules());
        frame->show();
    }
    void TearDown() override
    {
        // The frame was built on a reference to the shell, so it goes first. The log is taken
        // last, to drop lines written while the frame closes.
        frame.reset();
        shell.reset();
        TakeLog();
    }
    TQXDllRef& dll() { return *frame->DllRef(); }
    int Open(const QString& code, int parent, const QString& kind = QStringLiteral("O"),
             const QString& name = QString(), const platform::Variant& value = platform::Variant())
    {
        return frame->OpenModule(code, parent, kind, name, value);
    }
    static QWidget* Form(int handle) { return FormHandles::Widget(handle); }

    std::unique_ptr<TChildShell> shell;
    std::unique_ptr<TestFrame> frame;
};

} // namespace frametest
