/*
 * Seeds the test server with modules, rights and providers, loads plug-in libraries directly and
 * routes the shell's main-window calls back to them. The fixture's constructor fills the
 * databases, hooks its frame to the shell and only then logs in. Opening a module goes from its
 * code to a module row, from there to a library loaded once per file name, and then to the
 * plug-in, whose positive form handle is kept with the code. Later calls by handle take that path
 * back, so a handle has to come from Open first. Libraries are let go before the shell loses its
 * frame.
 */
#include "testing/PluginFixture.h"

#include "client/FormHandles.h"
#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QLibrary>
#include <array>

using platform::Variant;

namespace tallytest {

// Every row names the same library, so the fixture loads one file for all of these codes and the
// plug-in tells the forms apart by the code it is given.
QList<ModuleRow> TestPluginModules()
{
    const QString dll = TestPluginDllFile;
    return {
        {QStringLiteral("SFMF"), dll, QStringLiteral("TTestMainForm")},
        {QStringLiteral("TST1"), dll, QStringLiteral("TTestListForm")},
        {QStringLiteral("TST2"), dll, QStringLiteral("TTestEntryForm")},
        {QStringLiteral("TST3"), dll, QStringLiteral("TTestOnceForm")},
        {QStringLiteral("TST4"), dll, QStringLiteral("TTestHiddenForm")},
        {QStringLiteral("TST5"), dll, QStringLiteral("TTestBrowseForm")},
        {QStringLiteral("TST6"), dll, QStringLiteral("TTestCardForm")},
        {QStringLiteral("TST7"), dll, QStringLiteral("TTestDefineForm")},
    };
}

// The table, its rows, the right and the counter go into the set, while the provider's text goes
// into the system database. CREATE TABLE has no guard for an existing table, so call this once per
// server.
void AddTestListProvider(TestServer& server, int userGroup)
{
    AccountSetDb& set = server.Set(QStringLiteral("demo"));
    set.Execute(QStringLiteral("CREATE TABLE TTestList (DocEntry int NOT NULL PRIMARY KEY, DocNum nvarchar(20) NULL, "
                               "DocType nvarchar(2) NULL, Qty decimal(19, 6) NULL)"));
    const QList<QList<Variant>> rows = {
        {Variant(1), Variant(QStringLiteral("D001")), Variant(QStringLiteral("A")), Variant(3)},
        {Variant(2), Variant(QStringLiteral("D002")), Variant(QStringLiteral("A")), Variant(8)},
        {Variant(3), Variant(QStringLiteral("D003")), Variant(QStringLiteral("B")), Variant(12)},
        {Variant(4), Variant(QStringLiteral("D004")), Variant(QStringLiteral("A")), Variant(20)},
    };
    for (const auto& row : rows)
        set.Execute(QStringLiteral("INSERT INTO TTestList (DocEntry, DocNum, DocType, Qty) VALUES (?, ?, ?, ?)"), row);
    set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, ?, 1)"),
                {Variant(userGroup), Variant(TestListObjType), Variant(QStringLiteral("测试清单"))});
    // The id counter of the test list's definition and record dialogs.
    set.Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                               "VALUES ('QX', 'DocEntry', '测试单', 'DocEntry', 0, 100)"));
    server.SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag) "
                                        "VALUES ('QX', 'TestList', 0, ?, 0)"),
                         {Variant(QStringLiteral("SELECT DocEntry, DocNum, DocType, Qty FROM TTestList"))});
}

void AddTestSalesProviders(TestServer& server)
{
    AccountSetDb& set = server.Set(QStringLiteral("demo"));
    set.Execute(QStringLiteral("CREATE TABLE TTestSales (DocEntry int NOT NULL PRIMARY KEY, DocDate datetime NULL, "
                               "DocYear int NULL, DocMonth int NULL, CardCode nvarchar(20) NULL, "
                               "CardName nvarchar(40) NULL, Qty decimal(19, 6) NULL, Amount decimal(19, 4) NULL, "
                               "Price decimal(19, 4) NULL)"));
    server.SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag) "
                                        "VALUES ('QX', 'TestSales', 0, ?, 0)"),
                         {Variant(QStringLiteral("SELECT DocEntry, DocDate, DocYear, DocMonth, CardCode, CardName, "
                                                 "Qty, Amount, Price FROM TTestSales"))});
    const Variant groupSql(QStringLiteral("SELECT CardCode, MAX(CardName) AS CardName, DocYear, DocMonth, "
                                          "SUM(Qty) AS Qty, SUM(Amount) AS Amount, MAX(Price) AS Price, "
                                          "COUNT(*) AS Lines, MAX(DocDate) AS LastDate "
                                          "FROM (#SQLText#) TS GROUP BY CardCode, DocYear, DocMonth"));
    // Both names get identical text and the same GroupTag1, so they differ in SqlTag alone.
    for (const char* name : {"TestSalesGroup", "TestSalesGroup2"})
        server.SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, GroupTag1, StoredProc, SqlSelect, "
                                            "InitTag) VALUES ('QX', ?, 'TestSales', 0, ?, 0)"),
                             {Variant(QString::fromLatin1(name)), groupSql});
}

// One connection to the system database serves all rows. When a code comes twice in rows, the
// later row is the one left in the table, since each insert is preceded by the delete.
void AddModules(TestServer& server, const QList<ModuleRow>& rows)
{
    std::unique_ptr<platform::sql::Connection> db = server.core->OpenSystemDatabase();
    for (const ModuleRow& row : rows) {
        // A fixture's row takes the place of the template's row of its code (SFMF).
        db->Execute(QStringLiteral("DELETE FROM T0000110 WHERE MCode = ?"), {Variant(row.code)});
        // The code also serves as the description, so a module shows up under its code wherever
        // MDesc is read.
        db->Execute(QStringLiteral("INSERT INTO T0000110 (MCode, MDesc, DllFile, ClassName, ObjType, InnerUse) "
                                   "VALUES (?, ?, ?, ?, 0, 0)"),
                    {Variant(row.code), Variant(row.code), Variant(row.dllFile), Variant(row.className)});
    }
}

// Built from the program's own folder, not the working directory, so a test finds its plug-ins
// wherever it is started from.
QString PluginFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Lib"));
}

// ------------------------------------------------------------------ RecordingFrame

int RecordingFrame::OpenModule(const QString& code, int parent, const QString& kind, const QString& name,
                               const Variant& value)
{
    // Recorded before the callback runs, so the call is in the log even when the callback throws.
    // The value is left out of the text.
    Record(QStringLiteral("OpenModule %1 %2 %3 %4").arg(code).arg(parent).arg(kind, name));
    return openModule ? openModule(code, parent, kind, name, value) : -1;
}

// Leaves no entry in calls, and without a callback value stays as the caller passed it.
void RecordingFrame::GetFormValue(int handle, const QString& name, Variant& value)
{
    if (getFormValue)
        getFormValue(handle, name, value);
}

void RecordingFrame::SetFormParams(int handle, const QString& kind, const QString& name, const Variant& value)
{
    Record(QStringLiteral("SetFormParams %1 %2 %3").arg(handle).arg(kind, name));
    if (setFormParams)
        setFormParams(handle, kind, name, value);
}

// The title is also kept on its own, so the latest one can be read after calls was cleared or
// trimmed.
void RecordingFrame::SetModuleTitle(const QString& text)
{
    title = text;
    Record(QStringLiteral("Title ") + text);
}

void RecordingFrame::StatusInformation(const QString& text, const QString& icon)
{
    Record(QStringLiteral("I %1 %2").arg(text, icon));
}

void RecordingFrame::StatusWarning(const QString& text, const QString& icon)
{
    Record(QStringLiteral("W %1 %2").arg(text, icon));
}

void RecordingFrame::StatusError(const QString& text, const QString& icon)
{
    Record(QStringLiteral("E %1 %2").arg(text, icon));
}

void RecordingFrame::SetActionState(const QString& name, bool enabled, bool visible)
{
    // Forms set their actions on every scroll, the same few names again:
    // the four texts of a name are made once (each in one allocation) and
    // a call records a shared one. The kept names are few; a run that
    // names very many starts again.
    thread_local QHash<QString, std::array<QString, 4>> texts;
    auto it = texts.find(name);
    if (it == texts.end()) {
        if (texts.size() >= 4096)
            texts.clear();
        // The key is a copy of its own: a name that is a plug-in's literal
        // shares that library's text, which is gone once the library is
        // unloaded, while the kept names live as long as the thread.
        it = texts.insert(QString(name.constData(), name.size()), {});
    }
    // Two bits choose the text: enabled counts 2, visible 1. Enabled but hidden gives index 2,
    // whose text ends in "1 0".
    QString& call = (*it)[std::size_t((enabled ? 2 : 0) + (visible ? 1 : 0))];
    // A null string marks a combination not asked for yet, so just the texts in use are built.
    if (call.isNull()) {
        // The 11 is "Action " (7 characters) plus two spaces and two digits. Keep it in step with
        // the appends below, or the text may need a second allocation.
        call.reserve(name.size() + 11);
        call.append(QLatin1String("Action ")).append(name).append(u' ').append(enabled ? u'1' : u'0').append(u' ').append(
            visible ? u'1' : u'0');
    }
    Record(call);
}

void RecordingFrame::Record(QString call)
{
    // The oldest half goes when the list is full: a test reads what it
    // caused since its last clear or mark, a long run (a bench) keeps no
    // growing log.
    if (calls.size() >= MaxCalls)
        calls.remove(0, MaxCalls / 2);
    // With MaxCalls at 65536, the call that finds the list full drops 32768 entries and leaves
    // 32769. An index a test noted earlier then points at a later call.
    calls.append(std::move(call));
}

void RecordingFrame::SetBusy(bool busy)
{
    Record(busy ? QStringLiteral("Busy 1") : QStringLiteral("Busy 0"));
}

void RecordingFrame::LockWindowUpdate(bool locked)
{
    Record(locked ? QStringLiteral("Lock 1") : QStringLiteral("Lock 0"));
}

// ------------------------------------------------------------------ PluginLibrary

PluginLibrary::PluginLibrary(IQXShell& shell, const QString& fileName)
    : m_fileName(fileName),
      m_library(std::make_unique<QLibrary>(QDir(PluginFolder()).filePath(fileName + QStringLiteral(".so"))))
{
    if (!m_library->load())
        throw platform::Error(QStringLiteral("载入动态库文件 %1 错误：%2").arg(fileName, m_library->errorString()));
    // The entry point is looked up by its symbol name; the cast relies on the library having been
    // built with the same CreatePluginProc signature.
    auto create = reinterpret_cast<CreatePluginProc>(m_library->resolve(CreatePluginSymbol));
    if (!create) {
        // A constructor that throws gets no destructor call, and QLibrary does not unload when it
        // is destroyed, so each failure path after the load unloads by hand.
        m_library->unload();
        throw platform::Error(QStringLiteral("动态库文件 %1 没有 CreatePlugin").arg(fileName));
    }
    // What the library throws is made by its code, and a text literal of it
    // lives in its image: the message is copied deeply before the library goes.
    QString failure;
    bool failed = false;
    try {
        // The application pointer is null when the program runs a plain QCoreApplication, since
        // qobject_cast then finds no QApplication.
        create(m_plugin, &shell, qobject_cast<QApplication*>(QCoreApplication::instance()),
               QGuiApplication::primaryScreen());
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const platform::Error*>(&e);
        const QString message = error ? error->Message() : QString::fromLocal8Bit(e.what());
        failure = QString(message.constData(), message.size());
        failed = true;
    }
    // Unloading waits until the handler has ended, because the exception object is destroyed there
    // and its destructor may be code of the library. The error thrown here is made by this program
    // and carries the copied text.
    if (failed) {
        m_plugin = nullptr;
        m_library->unload();
        throw platform::Error(failure);
    }
}

// The order matters: forms and plug-in run code from the library's image, so forms close first,
// the plug-in is released next and the image goes last.
PluginLibrary::~PluginLibrary()
{
    if (m_plugin) {
        m_plugin->CloseAllForms();
        m_plugin->Release();
    }
    m_library->unload();
}

QWidget* FormOf(int handle)
{
    return FormHandles::Widget(handle);
}

IQXChildForm* ChildFormOf(int handle)
{
    return FormHandles::ChildForm(handle);
}

// ------------------------------------------------------------------ PluginFixture

PluginFixture::PluginFixture(ConnectionKind kind, Backend backend, const QList<ModuleRow>& extraModules)
    : ShellFixture(kind, backend)
{
    server.AddUser(QStringLiteral("demo"), QStringLiteral("t-1"), User, Variant(Password), 0, UserGroup);
    AddModules(TestPluginModules());
    if (!extraModules.isEmpty())
        AddModules(extraModules);
    AddTestListProvider(server, UserGroup);
    AddTestSalesProviders(server);
    // The frame is attached before the log-in, so what the shell asks of its window while logging
    // in is recorded too.
    shell->SetFrame(&frame);
    frame.openModule = [this](const QString& code, int parent, const QString& k, const QString& n,
                              const Variant& v) {
        // Open answers 0 when no form stays open; the frame reports that as -1, the same answer
        // RecordingFrame gives without a callback. Other values pass unchanged.
        const int handle = Open(code, parent, k, n, v);
        return handle == 0 ? -1 : handle;
    };
    frame.getFormValue = [this](int handle, const QString& name, Variant& value) {
        // Cleared first, so a name the plug-in does not fill in reads as an empty Variant and not
        // as the caller's old value.
        value = Variant();
        PluginOf(handle).GetFormValue(handle, name, value);
    };
    frame.setFormParams = [this](int handle, const QString& k, const QString& n, const Variant& v) {
        PluginOf(handle).SetFormParams(handle, k, n, v);
    };
    const int answer = Login(User, Password);
    if (answer != 0)
        throw platform::Error(QStringLiteral("测试登录失败：%1").arg(answer));
}

// The plug-ins go while shell and frame are both still there, since closing forms may call them.
// The frame is a member and dies before the ShellFixture base, so the shell must drop its pointer
// here.
PluginFixture::~PluginFixture()
{
    libraries.clear();
    shell->SetFrame(nullptr);
}

// A plain insert that leaves an earlier row of the same group and type in place; StoreRight in
// LoginAgain.h deletes that row first.
void PluginFixture::GrantRight(int objType, int rightValue)
{
    server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, 'x', ?)"),
                 {Variant(UserGroup), Variant(objType), Variant(rightValue)});
}

void PluginFixture::AddModules(const QList<ModuleRow>& rows)
{
    tallytest::AddModules(server, rows);
    modules << rows;
}

PluginLibrary& PluginFixture::Library(const QString& code)
{
    for (const ModuleRow& row : modules) {
        if (row.code.compare(code, Qt::CaseInsensitive) != 0)
            continue;
        // "TestForms.dll" becomes "testforms", which is both the key in libraries and the name
        // PluginLibrary adds ".so" to. Library files therefore need lower-case names on a
        // case-sensitive file system.
        QString file = row.dllFile.toLower();
        if (file.endsWith(QLatin1String(".dll")) || file.endsWith(QLatin1String(".so")))
            file = file.left(file.lastIndexOf(u'.'));
        // The library enters the map after its constructor succeeds, so a failed load leaves no
        // entry and the next call tries again.
        auto it = libraries.find(file);
        if (it == libraries.end())
            it = libraries.insert(file, std::make_shared<PluginLibrary>(*shell, file));
        return **it;
    }
    throw platform::Error(QStringLiteral("模块号 %1 不在测试模块表中").arg(code));
}

int PluginFixture::Open(const QString& code, int parentHandle, const QString& kind, const QString& name,
                        const Variant& value)
{
    const int handle = Library(code).Plugin().CreateModuleForm(code, parentHandle, kind, name, value);
    // The handle is known from here on, not while CreateModuleForm runs: a call by handle made
    // from inside it ends in PluginOf's error.
    if (handle > 0)
        moduleOfHandle.insert(handle, code);
    return handle;
}

// Goes through the module code, not the form itself, so it does not check that the form is still
// open. A handle Open never stored throws.
IQXPlugin& PluginFixture::PluginOf(int handle)
{
    const auto it = moduleOfHandle.constFind(handle);
    if (it == moduleOfHandle.constEnd())
        throw platform::Error(QStringLiteral("没有找到Handle为 %1 的窗体").arg(handle));
    return Library(*it).Plugin();
}

Variant PluginFixture::Value(int handle, const QString& name)
{
    Variant value;
    PluginOf(handle).GetFormValue(handle, name, value);
    return value;
}

} // namespace tallytest
