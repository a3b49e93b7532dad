#pragma once
// Opening a plug-in's form by module code, on a logged-in shell of the
// in-process test server (ShellFixture.h).
//
// How to use (link tally_plugintesting; widget tests take
// tally_testmain_gui through tally_test(... GUI ...)):
//
//   tallytest::PluginFixture env;                          // logged in as "测试员"/"pw", group 1
//   int handle = env.Open("TST1", 0, "O", "Name", Variant(1));   // CreateModuleForm of the plug-in
//   QWidget* form = env.Form(handle);                      // the module form
//   env.Value(handle, "Params");                            // GetFormValue
//   env.frame.calls                                         // what the shell asked of its main window
//
// - The module table (T0000110 of the system database) gets the rows of
//   TestPluginModules(): the test plug-in bin/Lib/testforms.so, named
//   "TestForms.dll" as the server's table names libraries. AddModules adds
//   rows of other plug-ins; a module's library is loaded on its first Open.
// - PluginLibrary loads one plug-in library (QLibrary), calls its
//   CreatePlugin with the shell and drives its IQXPlugin directly, without
//   the client's loader and frame; it releases the plug-in and unloads the
//   library when it goes.
// - The shell's main window is a RecordingFrame: module title, status
//   texts, action states, busy and update-lock calls are recorded as texts
//   (the last RecordingFrame::MaxCalls of them); the shell's OpenModule,
//   GetFormValue and SetFormParams go to the fixture's libraries by module
//   code and handle.

#include "client/IQXPlugin.h"
#include "client/ShellFrame.h"
#include "platform/core/Variant.h"
#include "testing/ShellFixture.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class IQXChildForm;
class QLibrary;
class QWidget;

namespace tallytest {

struct ModuleRow {
    QString code;
    QString dllFile;
    QString className;
};

// The test plug-in's library as the module table names it.
inline const QString TestPluginDllFile = QStringLiteral("TestForms.dll");
// SFMF (TTestMainForm), TST1 (TTestListForm), TST2 (TTestEntryForm), TST3
// (TTestOnceForm: clears ShowAsForm), TST4 (TTestHiddenForm: cannot show),
// TST5 (TTestBrowseForm: a list over QX_TestList), TST6 (TTestCardForm:
// the data commands over the test list's record and lookup dialogs), TST7
// (TTestDefineForm: shows the test list's definition dialog, not kept).
QList<ModuleRow> TestPluginModules();
// The object type of the test list; the fixture's user group has full rights on it.
inline constexpr int TestListObjType = 9901;
// The provider QX_TestList ("SELECT DocEntry, DocNum, DocType, Qty FROM
// TTestList") and its table in the set "demo" with four rows (DocEntry 1
// to 4, DocNum D001..D004, DocType A A B A, Qty 3 8 12 20), and full
// rights of userGroup on TestListObjType, and the id counter of DocEntry
// (T0000040 'QX'/'DocEntry', next id 100). Before the log-in: sessions
// build their providers when they start.
void AddTestListProvider(TestServer& server, int userGroup);
// The source provider QX_TestSales over the table TTestSales of the set
// "demo" (DocEntry, DocDate, DocYear, DocMonth, CardCode, CardName, Qty,
// Amount, Price; no rows) and the group providers QX_TestSalesGroup and
// QX_TestSalesGroup2 (GroupTag1 TestSales, the same SQL): per CardCode, DocYear and DocMonth the first
// CardName, SUM(Qty), SUM(Amount), MAX(Price), COUNT(*) AS Lines and
// MAX(DocDate) AS LastDate. Before
// the log-in, like the test list. Used by the report forms.
void AddTestSalesProviders(TestServer& server);
// Inserts module table rows into the server's system database, each in
// place of a row of its code.
void AddModules(TestServer& server, const QList<ModuleRow>& rows);
// The folder of the plug-in libraries: Lib beside the test program.
QString PluginFolder();

// A main window stand-in for the shell.
class RecordingFrame : public IQXShellFrame {
public:
    QStringList calls;
    QString title;
    std::function<int(const QString&, int, const QString&, const QString&, const platform::Variant&)> openModule;
    std::function<void(int, const QString&, platform::Variant&)> getFormValue;
    std::function<void(int, const QString&, const QString&, const platform::Variant&)> setFormParams;

    int OpenModule(const QString& code, int parent, const QString& kind, const QString& name,
                   const platform::Variant& value) override;
    void GetFormValue(int handle, const QString& name, platform::Variant& value) override;
    void SetFormParams(int handle, const QString& kind, const QString& name, const platform::Variant& value) override;
    void Relogin() override { Record(QStringLiteral("Relogin")); }
    void SetModuleTitle(const QString& text) override;
    void StatusInformation(const QString& text, const QString& icon) override;
    void StatusWarning(const QString& text, const QString& icon) override;
    void StatusError(const QString& text, const QString& icon) override;
    void SetActionState(const QString& name, bool enabled, bool visible) override;
    void SetBusy(bool busy) override;
    void LockWindowUpdate(bool locked) override;

    // calls keeps at most this many entries (the oldest half goes first).
    static constexpr qsizetype MaxCalls = qsizetype(1) << 16;

private:
    void Record(QString call);
};

// One plug-in library, loaded and driven directly.
class PluginLibrary {
public:
    // Loads PluginFolder()/<fileName>.so and calls its CreatePlugin; throws
    // platform::Error with the loader's reason.
    PluginLibrary(IQXShell& shell, const QString& fileName = QStringLiteral("testforms"));
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    IQXPlugin& Plugin() { return *m_plugin; }
    const QString& FileName() const { return m_fileName; }

private:
    QString m_fileName;
    std::unique_ptr<QLibrary> m_library;
    IQXPlugin* m_plugin = nullptr;
};

// The module form of a handle and its IQXChildForm (FormHandles).
QWidget* FormOf(int handle);
IQXChildForm* ChildFormOf(int handle);

class PluginFixture : public ShellFixture {
public:
    static inline const QString User = QStringLiteral("测试员");
    static inline const QString Password = QStringLiteral("pw");
    static constexpr int UserGroup = 1;

    // extraModules: module rows added with the test plug-in's before the log-in.
    explicit PluginFixture(ConnectionKind kind = ConnectionKind::Local, Backend backend = Backend::SQLite,
                           const QList<ModuleRow>& extraModules = {});
    ~PluginFixture();

    // CreateModuleForm of the module's plug-in (loaded on first use); the
    // new form's handle, 0 when no form stays open.
    int Open(const QString& code, int parentHandle = 0, const QString& kind = QStringLiteral("O"),
             const QString& name = QString(), const platform::Variant& value = platform::Variant::Null());
    // The library of a module code, loaded on first use.
    PluginLibrary& Library(const QString& code);
    // The plug-in of an open form (by the module it was opened for).
    IQXPlugin& PluginOf(int handle);
    platform::Variant Value(int handle, const QString& name);
    QWidget* Form(int handle) { return FormOf(handle); }
    // Rows for the module table (server and this fixture's look-up).
    void AddModules(const QList<ModuleRow>& rows);
    // Gives the test user's group a right (T0010021 value, 1 full) on an
    // object type; the session reads it on its next check of a level.
    void GrantRight(int objType, int rightValue = 1);

    QList<ModuleRow> modules;

    RecordingFrame frame;
    // Library file name (lower case, no ending) -> library.
    QMap<QString, std::shared_ptr<PluginLibrary>> libraries;
    QMap<int, QString> moduleOfHandle;
};

} // namespace tallytest
