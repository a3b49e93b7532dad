#pragma once
// The plug-in loader: the module table (which library serves which module
// code), the loaded plug-in libraries and the open-form table of every
// module form the shell has opened, with the form it was opened from. It
// opens modules, shows forms again, runs the close, back and cancel chains
// between a form, its children, its parent and the main control page, and
// unloads the libraries at re-login and shut-down.
//
// Libraries are shared objects Lib/<name>.so beside the program. The
// module table's DllFile names one without its ".dll" or ".so" ending; the
// name is matched without regard to case against the files of Lib/. A
// name holding "/", "\", ":" or ".." names no file there (error 1002).
//
// Form handles are positive numbers from one counter (FormHandles.h), so
// the highest handle is the latest form. A form that goes away by itself
// (freed by its own code) leaves the open-form table at once.
//
// Closing: every form of a chain is asked once whether it may close, by its
// plug-in's CloseForm, which answers -1 when the form refuses. A form the
// main window or the loader has asked already carries the close-approval
// mark (FormMessages.h) while the chain runs, and its plug-in's CloseForm
// frees it without asking again. Before the loader frees forms wholesale
// (UnloadPlugins, CloseAll) every open form is asked; one refusal keeps
// every form and library.
//
// The main window's thread only. Every routine ends the wait and update
// nesting it began, also on error.

#include "client/ShellExport.h"
#include "platform/core/Variant.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class IQXPlugin;
class IQXShell;
class QLibrary;
class QObject;

namespace platform {
class ClientDataSet;
class DataPacket;
} // namespace platform

// What the loader needs of the main window.
class IQXDllRefHost {
public:
    virtual ~IQXDllRefHost() = default;
    // The main window's RefreshShellActions.
    virtual void RefreshShellActions() = 0;
    // Where messages to the main window (0x81CB) are posted.
    virtual QObject* MessageTarget() = 0;
    // A plug-in created the form of handle (the frame embeds it).
    virtual void FormCreated(int formHandle) = 0;
    // A plug-in showed the form of handle again (the frame activates it).
    virtual void FormShown(int formHandle) = 0;
    // Locks (true) and releases (false) the drawing of the main window
    // directly, outside the shell's update count.
    virtual void LockDrawing(bool locked) = 0;
};

// One row of the open-form table.
struct TQXOpenForm {
    int FormHandle = 0;
    int ParentHandle = 0;   // the form it was opened from; 0 for the main window
    int Index = 0;          // index of its library in the loaded-library list
    QString ModuleNo;       // module code
};

class TALLY_SHELL_EXPORT TQXDllRef {
public:
    static inline const QString MainPageModule = QStringLiteral("SFMF");

    // An empty module table, no library, an empty open-form table.
    TQXDllRef(IQXShell& shell, IQXDllRefHost& host);
    // Frees every form of every library (the main library last) without
    // asking them (ask with CloseAll first) and unloads the libraries.
    ~TQXDllRef();
    TQXDllRef(const TQXDllRef&) = delete;
    TQXDllRef& operator=(const TQXDllRef&) = delete;

    // The folder the libraries are loaded from: <program folder>/Lib unless set.
    QString LibraryFolder() const;
    void SetLibraryFolder(const QString& folder) { m_libraryFolder = folder; }

    // The module table from the server's SYS_SMModules packet (MCode,
    // DllFile, ClassName).
    void LoadModules(const platform::DataPacket& packet);
    void LoadModules(const QString& xmlPacket);

    // The index of the library of that DllFile, loading it on first use.
    // Errors 1002 to 1005.
    int LoadPlugin(const QString& dllFile);

    // The handle of the form opened or shown again, or -1 (no form, or the
    // form declined to show). Errors 1001 to 1005 and the plug-in's own.
    int OpenModule(const QString& moduleCode, int parentHandle, const QString& kind, const QString& name,
                   const platform::Variant& value);
    // The plug-in's answer; error 1006 for a handle not in the table.
    int ShowOpenForm(int formHandle, const QString& kind, const QString& name, const platform::Variant& value);
    // -1 when a form refused (it is shown again), else 0. Error 1006.
    int CloseOpenForm(int formHandle);
    // -1 when a child refused, else 0. The form itself stays open.
    int BackForm(int formHandle);
    int CancelForm(int formHandle);
    // Closes every descendant of parentHandle, deepest and latest first;
    // false when one refused (it is shown again; those closed before stay
    // closed).
    bool CloseChildren(int parentHandle);

    // The form-call routines behind the shell's GetFormValue and
    // SetFormParams. Error 1006.
    void GetFormValue(int formHandle, const QString& name, platform::Variant& value);
    void SetFormParams(int formHandle, const QString& kind, const QString& name, const platform::Variant& value);

    // Asks every open form but those in except and those marked approved
    // whether it may close, latest first; false at the first refusal (that
    // form is shown again).
    bool QueryCloseForms(const QList<int>& except = {});
    // The re-login's unload: every open form but the main page and those
    // already asked is asked first; a refusal changes nothing and gives false. Otherwise the main
    // library's other forms are closed, every other library closes its
    // forms and is unloaded, the main library's plug-in reloads its system
    // values, and the table keeps one row: the main page.
    bool UnloadPlugins(const QList<int>& alreadyAsked = {});
    // Every loaded plug-in reads the shell's state again: after the session
    // ended (it then holds none of its datasets) and after a new log-in.
    void ReloadSystemInfo();
    // Shut-down: every open form but those already asked is asked; a refusal changes nothing and
    // gives false. Otherwise every library closes its forms and is
    // unloaded, the main library last, and the table is emptied.
    bool CloseAll(const QList<int>& alreadyAsked = {});

    // ---- state
    QList<TQXOpenForm> OpenForms();
    bool HasForm(int formHandle);
    int MainPageHandle() const { return m_mainPageHandle; }
    // The handle of the main page row (SFMF opened with parent 0), 0 when none.
    int MainPageRow();
    int LibraryCount() const { return int(m_libraries.size()); }
    IQXPlugin* Plugin(int index) const;
    // The path Lib/<name>.so that DllFile names, or empty when there is none.
    QString LibraryPath(const QString& dllFile) const;

    static bool IsMainPageModule(const QString& moduleCode);
    static QString ErrorText(int code, const QString& argument);

private:
    struct LoadFile {
        QString Name;   // DllFile as first asked for
        std::unique_ptr<QLibrary> Handle;
        IQXPlugin* Plugin = nullptr;
    };

    void ProcessPendingMessages();
    // Drops the rows whose form no longer exists.
    void Prune();
    int FindRow(int formHandle) const;
    const TQXOpenForm& RowOf(int formHandle);   // error 1006
    void RemoveRow(int formHandle);
    IQXPlugin& PluginOf(const TQXOpenForm& row) const;
    int CreateModule(const QString& moduleCode, int parentHandle, const QString& kind, const QString& name,
                     const platform::Variant& value);
    int ShowModuleForm(const TQXOpenForm& row, const QString& kind, const QString& name,
                       const platform::Variant& value);
    void ShowAgain(int formHandle);
    // Closes one form through its plug-in; false when it refused.
    bool CloseOne(int formHandle);
    // Shows the main page again, or posts 0x81CB when formHandle is the main page.
    void ShowMainPageOrCloseClient(int formHandle);
    // Shows parent again while it is still open (and no main page), else
    // as ShowMainPageOrCloseClient(formHandle).
    void ShowParentOrMainPage(int parent, int formHandle);
    // The frame of CloseOpenForm, BackForm and CancelForm: pending messages
    // handled and gone rows dropped first, then step(isMainPage) run with
    // the shell nested and its failures passed on as errors; the shell's
    // actions are refreshed after, unless formHandle is the main page.
    int RunFormStep(int formHandle, const std::function<int(bool isMainPage)>& step);
    void FreeLibrary(int index);
    // Frees every library but the main one, in list order.
    void FreeOtherLibraries();
    void FreeAllLibraries();

    IQXShell& m_shell;
    IQXDllRefHost& m_host;
    QString m_libraryFolder;
    std::unique_ptr<platform::ClientDataSet> m_modules;
    std::vector<LoadFile> m_libraries;
    QList<TQXOpenForm> m_forms;
    QString m_mainLibrary;   // DllFile key of the library that holds the main page
    int m_mainPageHandle = 0;
};
