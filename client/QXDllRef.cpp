/*
 * Loads plug-in libraries on demand, opens their forms and keeps a table of the open ones, so that
 * they can be shown again, closed in chains and unloaded. An open goes from the module table to
 * the library file, then to the plug-in, and the handle the plug-in answers becomes a row of
 * m_forms. A row names its library by position in m_libraries, so freeing a library renumbers
 * rows. Forms can vanish while events or plug-in code run, so dead rows are pruned before lookups.
 * The module table must be loaded before a module can be created.
 */
#include "client/QXDllRef.h"

#include "client/FormHandles.h"
#include "client/FormMessages.h"
#include "client/IQXChildForm.h"
#include "client/IQXPlugin.h"
#include "client/IQXShell.h"

#include "platform/core/Errors.h"
#include "platform/core/InstallLayout.h"
#include "platform/data/Abort.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibrary>
#include <QSet>
#include <QWidget>
#include <algorithm>

using platform::Variant;

namespace {

// BeginUpdate and BeginWait for the length of a routine; ended also on error.
class Nesting {
public:
    explicit Nesting(IQXShell& shell) : m_shell(shell)
    {
        m_shell.BeginUpdate();
        m_shell.BeginWait();
    }
    ~Nesting()
    {
        m_shell.EndUpdate(false);
        m_shell.EndWait(false);
    }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    IQXShell& m_shell;
};

// Runs body, then finish (also when body throws). An error of body is
// raised again as a plain error with the same message; the silent abort
// passes unchanged.
template <class Body, class Finish>
auto Guarded(Body&& body, Finish&& finish)
{
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            finish();
        } else {
            // The result is held while finish runs, so the caller gets it only after the clean-up.
            // A void body has nothing to hold and needs the branch above.
            auto result = body();
            finish();
            return result;
        }
    } catch (const platform::AbortError&) {
        // This handler stands before the general one so that an abort is never turned into an
        // ordinary error with a message.
        finish();
        throw;
    } catch (const std::exception& e) {
        finish();
        // platform::Error carries its text as a QString; for other exceptions what() is read as
        // UTF-8. The caller sees a plain platform::Error either way, so it cannot tell derived
        // types apart.
        const auto* error = dynamic_cast<const platform::Error*>(&e);
        throw platform::Error(error ? error->Message() : QString::fromUtf8(e.what()));
    }
}

// The DllFile without a ".dll" or ".so" ending.
QString LibraryBaseName(const QString& dllFile)
{
    // At most one ending is cut, in any letter case: "Stock.DLL" gives "Stock", and "a.so.dll"
    // gives "a.so".
    QString name = dllFile;
    for (const QLatin1String ending : {QLatin1String(".dll"), QLatin1String(".so")}) {
        if (name.endsWith(ending, Qt::CaseInsensitive)) {
            name.chop(ending.size());
            break;
        }
    }
    return name;
}

bool SameCode(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TQXDllRef::TQXDllRef(IQXShell& shell, IQXDllRefHost& host)
    : m_shell(shell), m_host(host), m_modules(std::make_unique<platform::ClientDataSet>(QStringLiteral("Modules")))
{
}

TQXDllRef::~TQXDllRef()
{
    try {
        m_shell.BeginUpdate();
        FreeAllLibraries();
        // The update lock taken here is released by the program end.
    } catch (...) {
        // A destructor passes nothing on; what is left is freed with the process.
    }
}

QString TQXDllRef::ErrorText(int code, const QString& argument)
{
    switch (code) {
    case 1001:
        return QStringLiteral("系统错误1001: 模块号 %1 的事务没有定义").arg(argument);
    case 1002:
        return QStringLiteral("系统错误1002: 模块文件 %1 不存在").arg(argument);
    case 1003:
        return QStringLiteral("系统错误1003: 载入动态库文件 %1 错误").arg(argument);
    case 1004:
        return QStringLiteral("系统错误1004: 调用模块文件 %1 中的过程定义错误").arg(argument);
    case 1005:
        return QStringLiteral("系统错误1005: 获取模块文件 %1 中的接口错误").arg(argument);
    case 1006:
        return QStringLiteral("系统错误1006: 没有找到Handle为 %1 的窗体").arg(argument);
    default:
        return QStringLiteral("系统错误%1: %2").arg(code).arg(argument);
    }
}

bool TQXDllRef::IsMainPageModule(const QString& moduleCode)
{
    return SameCode(moduleCode, MainPageModule);
}

QString TQXDllRef::LibraryFolder() const
{
    // A folder set on the object wins over the one derived from the program's own location.
    if (!m_libraryFolder.isEmpty())
        return m_libraryFolder;
    return platform::InstallLayout::PluginFolder(QCoreApplication::applicationDirPath());
}

// ------------------------------------------------------------------ module table

void TQXDllRef::LoadModules(const platform::DataPacket& packet)
{
    m_modules->Close();
    m_modules->SetData(packet);
    // MCode is the field CreateModule locates modules by.
    m_modules->SetIndexFieldNames(QStringLiteral("MCode"));
}

void TQXDllRef::LoadModules(const QString& xmlPacket)
{
    m_modules->Close();
    m_modules->SetXMLData(xmlPacket);
    m_modules->SetIndexFieldNames(QStringLiteral("MCode"));
}

// ------------------------------------------------------------------ libraries

QString TQXDllRef::LibraryPath(const QString& dllFile) const
{
    // The name comes from the server's data: it names a file of Lib/ and
    // never a path.
    if (dllFile.contains(QLatin1Char('/')) || dllFile.contains(QLatin1Char('\\')) || dllFile.contains(QLatin1Char(':'))
        || dllFile.contains(QLatin1String("..")) || dllFile.contains(QChar(0)))
        return QString();
    // The data may say "Stock.dll"; the file looked for is then "Stock.so". A name that is nothing
    // but an ending leaves an empty base and so no path.
    const QString base = LibraryBaseName(dllFile);
    if (base.isEmpty())
        return QString();
    const QString wanted = base + QStringLiteral(".so");
    const QDir folder(LibraryFolder());
    QString found;
    // An exact match ends the search. Failing that, the first file in name order that differs only
    // in letter case is taken, so "STOCK.SO" serves for "Stock.so" on a case-sensitive file
    // system.
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        if (file == wanted)
            return folder.absoluteFilePath(file);
        if (found.isEmpty() && SameCode(file, wanted))
            found = file;
    }
    return found.isEmpty() ? QString() : folder.absoluteFilePath(found);
}

// Answers the library's position in m_libraries, loading it on first use. The position holds only
// until a library before it is freed. The entry joins the list as the last step, so a failure on
// the way leaves the list as it was.
int TQXDllRef::LoadPlugin(const QString& dllFile)
{
    // The key has no ending, so "Stock.dll" and "stock.so" share one loaded library and one
    // plug-in object.
    const QString key = LibraryBaseName(dllFile);
    for (size_t i = 0; i < m_libraries.size(); ++i) {
        if (SameCode(m_libraries[i].Name, key))
            return int(i);
    }
    const QString path = LibraryPath(dllFile);
    if (path.isEmpty())
        throw platform::Error(ErrorText(1002, dllFile));

    LoadFile entry;
    entry.Name = key;
    entry.Handle = std::make_unique<QLibrary>(path);
    if (!entry.Handle->load())
        throw platform::Error(ErrorText(1003, dllFile));
    const auto create = reinterpret_cast<CreatePluginProc>(entry.Handle->resolve(CreatePluginSymbol));
    if (!create) {
        // QLibrary does not unload in its destructor, so each failure after load() has to unload
        // by itself.
        entry.Handle->unload();
        throw platform::Error(ErrorText(1004, dllFile));
    }
    IQXPlugin* plugin = nullptr;
    bool failed = false;
    try {
        create(plugin, &m_shell, qobject_cast<QApplication*>(QCoreApplication::instance()),
               QGuiApplication::primaryScreen());
    } catch (...) {
        failed = true;
    }
    if (failed || !plugin) {
        // A plug-in object may exist although create threw. It is released before unload(),
        // because its code lies in the library.
        if (plugin)
            plugin->Release();
        entry.Handle->unload();
        throw platform::Error(ErrorText(1005, dllFile));
    }
    entry.Plugin = plugin;
    m_libraries.push_back(std::move(entry));
    return int(m_libraries.size()) - 1;
}

void TQXDllRef::FreeLibrary(int index)
{
    LoadFile& entry = m_libraries[size_t(index)];
    IQXPlugin* plugin = entry.Plugin;
    // Cleared before any form closes, so that Plugin(index) answers null to code that asks for it
    // meanwhile.
    entry.Plugin = nullptr;
    if (plugin) {
        try {
            plugin->CloseAllForms();
        } catch (...) {
            // A form that fails to go is freed with the library's objects.
        }
        // The object must go before the library is unloaded, since Release() runs code from that
        // library.
        plugin->Release();
    }
    if (entry.Handle)
        entry.Handle->unload();
    if (SameCode(entry.Name, m_mainLibrary))
        m_mainLibrary.clear();
    m_libraries.erase(m_libraries.begin() + index);
    // Rows of a library that is gone and of the libraries after it shift.
    for (auto it = m_forms.begin(); it != m_forms.end();) {
        if (it->Index == index) {
            it = m_forms.erase(it);
            continue;
        }
        // With libraries 0, 1 and 2 loaded and 1 freed, rows of 1 are dropped and rows of 2 now
        // say 1. Without this step they would reach the wrong plug-in or none.
        if (it->Index > index)
            --it->Index;
        ++it;
    }
}

void TQXDllRef::FreeOtherLibraries()
{
    // The position advances only past the main library, because after a free the next one has
    // moved into the same place. With no main library set no name matches, and the whole list
    // goes.
    for (int i = 0; i < int(m_libraries.size());) {
        if (SameCode(m_libraries[size_t(i)].Name, m_mainLibrary))
            ++i;
        else
            FreeLibrary(i);
    }
}

void TQXDllRef::FreeAllLibraries()
{
    // Every library but the main one in list order, then the main one.
    FreeOtherLibraries();
    while (!m_libraries.empty())
        FreeLibrary(0);
}

IQXPlugin* TQXDllRef::Plugin(int index) const
{
    return index >= 0 && size_t(index) < m_libraries.size() ? m_libraries[size_t(index)].Plugin : nullptr;
}

// ------------------------------------------------------------------ open-form table

void TQXDllRef::ProcessPendingMessages()
{
    // The events run here may close or destroy forms, which is why the table is pruned after this
    // call and before handles are looked up.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void TQXDllRef::Prune()
{
    // A row counts only while FormHandles still finds a widget for its handle. The remembered main
    // page is tested the same way and falls back to 0, which stands for none.
    m_forms.erase(std::remove_if(m_forms.begin(), m_forms.end(),
                                 [](const TQXOpenForm& row) { return FormHandles::Widget(row.FormHandle) == nullptr; }),
                  m_forms.end());
    if (m_mainPageHandle && !FormHandles::Widget(m_mainPageHandle))
        m_mainPageHandle = 0;
}

QList<TQXOpenForm> TQXDllRef::OpenForms()
{
    Prune();
    return m_forms;
}

bool TQXDllRef::HasForm(int formHandle)
{
    Prune();
    return FindRow(formHandle) >= 0;
}

int TQXDllRef::FindRow(int formHandle) const
{
    for (int i = 0; i < m_forms.size(); ++i) {
        if (m_forms[i].FormHandle == formHandle)
            return i;
    }
    return -1;
}

// The reference points into m_forms and goes stale when the table changes, so callers that go on
// to run plug-in code copy the row first. An unknown handle raises error 1006.
const TQXOpenForm& TQXDllRef::RowOf(int formHandle)
{
    const int row = FindRow(formHandle);
    if (row < 0)
        throw platform::Error(ErrorText(1006, QString::number(unsigned(formHandle))));
    return m_forms[row];
}

void TQXDllRef::RemoveRow(int formHandle)
{
    const int row = FindRow(formHandle);
    if (row >= 0)
        m_forms.removeAt(row);
}

IQXPlugin& TQXDllRef::PluginOf(const TQXOpenForm& row) const
{
    IQXPlugin* plugin = Plugin(row.Index);
    if (!plugin)
        throw platform::Error(ErrorText(1006, QString::number(unsigned(row.FormHandle))));
    return *plugin;
}

// Searches by module code and missing parent, not by m_mainPageHandle. A main page module opened
// under another form therefore does not count, and 0 means there is none.
int TQXDllRef::MainPageRow()
{
    Prune();
    for (const TQXOpenForm& row : std::as_const(m_forms)) {
        if (row.ParentHandle == 0 && IsMainPageModule(row.ModuleNo))
            return row.FormHandle;
    }
    return 0;
}

// ------------------------------------------------------------------ open and show

int TQXDllRef::OpenModule(const QString& moduleCode, int parentHandle, const QString& kind, const QString& name,
                          const Variant& value)
{
    // A module has one form per parent: a second open with the same code and parent shows the
    // existing form with the new arguments, while the same code under another parent gets a form
    // and a row of its own.
    ProcessPendingMessages();
    Prune();
    // Declared outside Guarded, so the update and wait states end only after RefreshShellActions
    // has run, on success and on error alike.
    Nesting nesting(m_shell);
    return Guarded(
        [&] {
            for (const TQXOpenForm& row : std::as_const(m_forms)) {
                // The row is copied because showing it runs plug-in code, which may change m_forms
                // while the row is still in use.
                if (row.ParentHandle == parentHandle && SameCode(row.ModuleNo, moduleCode))
                    return ShowModuleForm(TQXOpenForm(row), kind, name, value);
            }
            return CreateModule(moduleCode, parentHandle, kind, name, value);
        },
        [&] { m_host.RefreshShellActions(); });
}

int TQXDllRef::CreateModule(const QString& moduleCode, int parentHandle, const QString& kind, const QString& name,
                            const Variant& value)
{
    if (!m_modules->Active() || !m_modules->Locate(QStringLiteral("MCode"), Variant(moduleCode), platform::loCaseInsensitive))
        throw platform::Error(ErrorText(1001, moduleCode));
    // The code is read back from the table, so the row carries the table's spelling whatever
    // letter case the caller used.
    const QString code = m_modules->FieldByName(QStringLiteral("MCode")).AsString();
    const QString dllFile = m_modules->FieldByName(QStringLiteral("DllFile")).AsString();
    const int index = LoadPlugin(dllFile);
    const bool mainPage = IsMainPageModule(code);
    // Remembered before the form is created, so FreeOtherLibraries spares this library even when
    // no form comes of the call.
    if (mainPage)
        m_mainLibrary = m_libraries[size_t(index)].Name;
    const int handle = m_libraries[size_t(index)].Plugin->CreateModuleForm(code, parentHandle, kind, name, value);
    // No form stays open: nothing is recorded. A handle without a live
    // form (gone during its construction) counts as none.
    if (handle <= 0 || !FormHandles::Widget(handle))
        return -1;
    if (mainPage && parentHandle == 0)
        m_mainPageHandle = handle;
    // The row is added before the host is told, so the host can already find the handle in the
    // table.
    m_forms.append(TQXOpenForm{handle, parentHandle, index, code});
    m_host.FormCreated(handle);
    return handle;
}

int TQXDllRef::ShowModuleForm(const TQXOpenForm& row, const QString& kind, const QString& name, const Variant& value)
{
    // An answer of -1 means the form was not shown. The form may also disappear during the call,
    // so the host hears of it only while a live widget remains.
    const int answer = PluginOf(row).ShowForm(row.FormHandle, kind, name, value);
    if (answer != -1 && FormHandles::Widget(row.FormHandle))
        m_host.FormShown(row.FormHandle);
    return answer;
}

void TQXDllRef::ShowAgain(int formHandle)
{
    // An unknown handle is passed over silently, unlike in ShowOpenForm, because the close chains
    // call this for forms that may be gone by then.
    const int row = FindRow(formHandle);
    if (row >= 0)
        ShowModuleForm(TQXOpenForm(m_forms[row]), QStringLiteral("S"), QString(), Variant::Null());
}

int TQXDllRef::ShowOpenForm(int formHandle, const QString& kind, const QString& name, const Variant& value)
{
    ProcessPendingMessages();
    Prune();
    const TQXOpenForm row = RowOf(formHandle);
    Nesting nesting(m_shell);
    return Guarded([&] { return ShowModuleForm(row, kind, name, value); }, [&] { m_host.RefreshShellActions(); });
}

// ------------------------------------------------------------------ form calls

void TQXDllRef::GetFormValue(int formHandle, const QString& name, Variant& value)
{
    ProcessPendingMessages();
    Prune();
    const TQXOpenForm row = RowOf(formHandle);
    // The caller's old content is cleared first, so a value the plug-in does not fill in comes
    // back empty and not stale.
    value = Variant();
    m_host.LockDrawing(true);
    Guarded([&] { PluginOf(row).GetFormValue(formHandle, name, value); }, [&] { m_host.LockDrawing(false); });
}

void TQXDllRef::SetFormParams(int formHandle, const QString& kind, const QString& name, const Variant& value)
{
    ProcessPendingMessages();
    Prune();
    const TQXOpenForm row = RowOf(formHandle);
    m_host.LockDrawing(true);
    Guarded([&] { PluginOf(row).SetFormParams(formHandle, kind, name, value); }, [&] { m_host.LockDrawing(false); });
}

// ------------------------------------------------------------------ close chains

bool TQXDllRef::CloseOne(int formHandle)
{
    // A form without a row counts as closed, so a chain goes on when a form has vanished by
    // itself. An answer of -1 is a refusal and keeps the row; other answers drop it.
    const int index = FindRow(formHandle);
    if (index < 0)
        return true;
    const TQXOpenForm row = m_forms[index];
    if (PluginOf(row).CloseForm(formHandle) == -1)
        return false;
    // The row is searched again by handle, because the plug-in call may have changed the table and
    // moved it.
    RemoveRow(formHandle);
    return true;
}

bool TQXDllRef::CloseChildren(int parentHandle)
{
    // Closes what lies below parentHandle, highest handle first and children before their opener;
    // the parent itself stays. With 7 and 9 opened from 5, and 8 from 7, a call for 5 closes 9, 8
    // and then 7. A refusal shows the refusing form and stops, and forms closed before it stay
    // closed.
    Prune();
    QList<int> handles;
    for (const TQXOpenForm& row : std::as_const(m_forms)) {
        if (row.ParentHandle == parentHandle && row.FormHandle != parentHandle)
            handles.append(row.FormHandle);
    }
    std::sort(handles.begin(), handles.end(), std::greater<int>());
    while (!handles.isEmpty()) {
        const int handle = handles.first();
        // Closing one form can take others with it, so each round prunes and checks that the
        // handle still has a row.
        Prune();
        if (FindRow(handle) < 0) {
            handles.removeFirst();
            continue;
        }
        const bool hasChildren = std::any_of(m_forms.cbegin(), m_forms.cend(), [handle](const TQXOpenForm& row) {
            return row.ParentHandle == handle && row.FormHandle != handle;
        });
        if (hasChildren) {
            // Descendants have higher handles than their opener, so the
            // recursion ends.
            if (!CloseChildren(handle))
                return false;
            // The handle stays first in the list, so the next round finds it without children and
            // closes it.
            continue;
        }
        if (!CloseOne(handle)) {
            ShowAgain(handle);
            return false;
        }
        handles.removeFirst();
    }
    return true;
}

void TQXDllRef::ShowMainPageOrCloseClient(int formHandle)
{
    // Without a main page nothing is shown or posted. If the form in question is the main page
    // itself, there is nothing left to go back to, and the client is asked to close by a posted
    // message.
    const int mainPage = MainPageRow();
    if (mainPage == 0)
        return;
    if (mainPage == formHandle)
        FormMessages::Post(m_host.MessageTarget(), FormMessages::CloseClient, formHandle);
    else
        ShowAgain(mainPage);
}

void TQXDllRef::ShowParentOrMainPage(int parent, int formHandle)
{
    // A parent that has gone meanwhile leaves the main page to show.
    if (parent != 0 && parent != m_mainPageHandle && FindRow(parent) >= 0)
        ShowAgain(parent);
    else
        ShowMainPageOrCloseClient(formHandle);
}

int TQXDllRef::RunFormStep(int formHandle, const std::function<int(bool isMainPage)>& step)
{
    ProcessPendingMessages();
    Prune();
    // Settled before the step runs, because closing forms can reset m_mainPageHandle. The steps
    // answer 0 when done and -1 when a form refused to close.
    const bool isMainPage = formHandle != 0 && formHandle == m_mainPageHandle;
    Nesting nesting(m_shell);
    return Guarded([&] { return step(isMainPage); },
                   [&] {
                       if (!isMainPage)
                           m_host.RefreshShellActions();
                   });
}

int TQXDllRef::CloseOpenForm(int formHandle)
{
    return RunFormStep(formHandle, [&](bool isMainPage) {
        const TQXOpenForm row = RowOf(formHandle);
        // The top ancestor: the last parent upwards below the main window
        // and the main page.
        int top = 0;
        // The set of handles seen ends the walk should parents form a ring. For form 9 opened from
        // 7, 7 from 5 and 5 from the main page, top becomes 7, then 5, and the walk stops there.
        QSet<int> seen{formHandle};
        for (int parent = row.ParentHandle; parent != 0 && parent != m_mainPageHandle && !seen.contains(parent);) {
            seen.insert(parent);
            top = parent;
            const int index = FindRow(parent);
            if (index < 0)
                break;
            parent = m_forms[index].ParentHandle;
        }
        // With no ancestor in between, the form is closed alone, or the client is asked to close
        // if it is the main page. Otherwise the chain below top is closed, and this form with it.
        if (top == 0) {
            if (isMainPage) {
                FormMessages::Post(m_host.MessageTarget(), FormMessages::CloseClient, formHandle);
                return 0;
            }
            if (!CloseOne(formHandle))
                return -1;
        } else if (!CloseChildren(top)) {
            return -1;
        }
        ShowMainPageOrCloseClient(formHandle);
        return 0;
    });
}

int TQXDllRef::BackForm(int formHandle)
{
    return RunFormStep(formHandle, [&](bool isMainPage) {
        // The parent is read before CloseChildren runs, as the closing changes the table.
        const int parent = RowOf(formHandle).ParentHandle;
        if (!isMainPage && !CloseChildren(formHandle))
            return -1;
        ShowParentOrMainPage(parent, formHandle);
        return 0;
    });
}

int TQXDllRef::CancelForm(int formHandle)
{
    return RunFormStep(formHandle, [&](bool) {
        // Closes no form: it only brings the parent or the main page forward, or asks the client
        // to close when called for the main page.
        ShowParentOrMainPage(RowOf(formHandle).ParentHandle, formHandle);
        return 0;
    });
}

// ------------------------------------------------------------------ unloading

bool TQXDllRef::QueryCloseForms(const QList<int>& except)
{
    Prune();
    // Deepest and latest first, as the chains close them.
    QList<int> handles;
    // Handles are collected first, because CloseQuery runs form code that may change m_forms. This
    // routine only asks and closes nothing, so a refusal leaves the forms open.
    for (const TQXOpenForm& row : std::as_const(m_forms))
        handles.append(row.FormHandle);
    std::sort(handles.begin(), handles.end(), std::greater<int>());
    for (const int handle : std::as_const(handles)) {
        if (except.contains(handle) || FormMessages::CloseApproved(handle))
            continue;
        IQXChildForm* form = FormHandles::ChildForm(handle);
        // A handle with no child form behind it has nobody to ask and does not hold up the
        // closing.
        if (!form)
            continue;
        bool canClose = true;
        form->CloseQuery(canClose);
        if (!canClose) {
            ShowAgain(handle);
            return false;
        }
    }
    return true;
}

namespace {

// Marks forms approved for the length of a scope, so that their plug-in's
// CloseForm does not ask them again.
class Approval {
public:
    explicit Approval(const QList<TQXOpenForm>& rows)
    {
        for (const TQXOpenForm& row : rows) {
            // Only forms not yet approved are marked and remembered, so an approval given
            // elsewhere outlasts this scope.
            if (!FormMessages::CloseApproved(row.FormHandle)) {
                FormMessages::SetCloseApproved(row.FormHandle, true);
                m_handles.append(row.FormHandle);
            }
        }
    }
    ~Approval()
    {
        for (const int handle : std::as_const(m_handles))
            FormMessages::SetCloseApproved(handle, false);
    }
    Approval(const Approval&) = delete;
    Approval& operator=(const Approval&) = delete;

private:
    QList<int> m_handles;
};

} // namespace

bool TQXDllRef::UnloadPlugins(const QList<int>& alreadyAsked)
{
    ProcessPendingMessages();
    Prune();
    const int mainPage = m_mainPageHandle;
    // The main page survives the unloading, so it is listed as an exception and not asked. Nothing
    // has been closed yet when a form refuses here.
    if (!QueryCloseForms(alreadyAsked + QList<int>{mainPage}))
        return false;
    // Taken only after the forms have agreed, and held until the routine returns, so it covers the
    // closing below.
    const Approval approval(m_forms);

    // The main library's forms but the main page stay open in it otherwise
    // with no row in the table: close them first, latest first.
    int mainIndex = -1;
    for (size_t i = 0; i < m_libraries.size(); ++i) {
        if (SameCode(m_libraries[i].Name, m_mainLibrary))
            mainIndex = int(i);
    }
    if (mainIndex >= 0) {
        QList<int> own;
        for (const TQXOpenForm& row : std::as_const(m_forms)) {
            if (row.Index == mainIndex && row.FormHandle != mainPage)
                own.append(row.FormHandle);
        }
        std::sort(own.begin(), own.end(), std::greater<int>());
        for (const int handle : std::as_const(own)) {
            try {
                // The answer is not looked at: the forms were asked above, and the row goes
                // whatever happens.
                m_libraries[size_t(mainIndex)].Plugin->CloseForm(handle);
            } catch (...) {
                // The plug-in no longer knows the form.
            }
            RemoveRow(handle);
        }
    }
    FreeOtherLibraries();
    // At most the main library is left by now, and it has moved to position 0. That is why front()
    // is enough here and why the main page's new row gets library index 0.
    if (!m_libraries.empty())
        m_libraries.front().Plugin->ReloadSystemInfo(false);
    m_forms.clear();
    Prune();
    if (m_mainPageHandle)
        m_forms.append(TQXOpenForm{m_mainPageHandle, 0, 0, MainPageModule});
    return true;
}

void TQXDllRef::ReloadSystemInfo()
{
    for (const LoadFile& library : m_libraries) {
        if (library.Plugin)
            library.Plugin->ReloadSystemInfo(false);
    }
}

bool TQXDllRef::CloseAll(const QList<int>& alreadyAsked)
{
    ProcessPendingMessages();
    // The main page is asked here too, unless it is among alreadyAsked, because its library is
    // freed with the others.
    if (!QueryCloseForms(alreadyAsked))
        return false;
    const Approval approval(m_forms);
    FreeAllLibraries();
    // Rows go with their library, but the table and the main page handle are reset in any case, so
    // no handle outlives the forms.
    m_forms.clear();
    m_mainPageHandle = 0;
    return true;
}
