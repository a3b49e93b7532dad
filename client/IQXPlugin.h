#pragma once
// The interface a plug-in library hands the shell from its one export,
// CreatePlugin. The shell's plug-in loader drives the library's module
// forms through it, by window handle (see FormHandles.h).
//
// The order of the virtual functions is binding (the loader calls them by
// position); never insert one in the middle.

#include "client/ShellExport.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QUuid>

class IQXShell;
class QApplication;
class QScreen;

inline constexpr char IID_IQXPlugin[] = "{A59F7B7E-5D3C-4E87-89C0-8E2031EC29DB}";

class TALLY_SHELL_EXPORT IQXPlugin {
public:
    // 0-2
    virtual int QueryInterface(const QUuid& iid, void** object) = 0;
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    // 3: re-reads the session values after a new log-in; Reset true frees
    // every open form first.
    virtual void ReloadSystemInfo(bool reset) = 0;
    // 4: hands a parameter triple to an open form.
    virtual void SetFormParams(int formHandle, const QString& kind, const QString& name,
                               const platform::Variant& value) = 0;
    // 5: a named value of an open form (Value cleared first).
    virtual void GetFormValue(int formHandle, const QString& name, platform::Variant& value) = 0;
    // 6: creates the form of a module code; its window handle, 0 when no
    // form stays open.
    virtual int CreateModuleForm(const QString& moduleCode, int parentHandle, const QString& kind,
                                 const QString& name, const platform::Variant& value) = 0;
    // 7: shows an open form again with new parameters; its handle, or -1
    // when the form declines to show.
    virtual int ShowForm(int formHandle, const QString& kind, const QString& name,
                         const platform::Variant& value) = 0;
    // 8: frees an open form; -1 when the form refuses to close.
    virtual int CloseForm(int formHandle) = 0;
    // 9: frees every open form of the library; 0.
    virtual int CloseAllForms() = 0;

protected:
    ~IQXPlugin() = default;
};

// The library's export: extern "C" void CreatePlugin(IQXPlugin*& plugin,
// IQXShell* shell, QApplication* application, QScreen* screen). A failure
// is thrown as platform::Error (the loader reports it as error 1005).
using CreatePluginProc = void (*)(IQXPlugin*& plugin, IQXShell* shell, QApplication* application,
                                  QScreen* screen);
inline constexpr char CreatePluginSymbol[] = "CreatePlugin";
