#pragma once
// The plug-in entry of every plug-in library: the export CreatePlugin, the
// library's plug-in object TQXPlugin (IQXPlugin, driven by the client's
// loader), the registry of the library's module form classes and of its
// open module forms, and the library state that all framework code of the
// library reads (shell interface, connection, list data, session values
// and number formats).
//
// How a plug-in is made
// ---------------------
// The framework is a static library linked whole into each plug-in with
// hidden visibility (tally_plugin in cmake/Tally.cmake), so every plug-in
// has its own copy of the state below; only CreatePlugin is exported. The
// plug-in's own code adds its form classes (descendants of
// TQXCustomChildForm, each with Q_OBJECT) and one registration procedure:
//
//   static void RegisterForms()
//   {
//       QXDllExport::PluginObject->RegisterFormClass<TMyListForm>();
//   }
//   TALLY_PLUGIN_FORMS(RegisterForms)
//
// The module table maps a module code to the class name; the class name
// is matched without regard to case.
//
// There is one Qt in the process: the application and screen handed to
// CreatePlugin are the plug-in's own already, so nothing is swapped. The
// item captions and the user-interface settings are the form base's
// (QXFrame), which the control package keeps once per process.
//
// Module forms are created without parent and hidden; the client's frame
// takes the new form from its window handle (FormHandles) into its MDI
// area and shows it. ShowForm shows a form again (activating its MDI
// sub-window when it has one). All of it runs on the interface thread.

#include "client/IQXPlugin.h"
#include "client/IQXShell.h"
#include "controls/forms/QXFrame.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>

class QApplication;
class QScreen;
class TQXCustomChildForm;
class TQXListData;

namespace platform {
class ClientDataSet;
namespace remote {
class ServerConnection;
}
} // namespace platform

#define TALLY_PLUGIN_EXPORT __attribute__((visibility("default")))

// The library's one export (see client/IQXPlugin.h).
extern "C" TALLY_PLUGIN_EXPORT void CreatePlugin(IQXPlugin*& plugin, IQXShell* shell, QApplication* application,
                                                 QScreen* screen);

class TQXPlugin final : public IQXPlugin {
public:
    using FormFactory = std::function<TQXCustomChildForm*()>;

    TQXPlugin();
    // Frees the open forms (CloseAllForms) and forgets the classes.
    virtual ~TQXPlugin();
    TQXPlugin(const TQXPlugin&) = delete;
    TQXPlugin& operator=(const TQXPlugin&) = delete;

    // Registers a module form class by its declared name; a name registered
    // before (ignoring case) throws "动态库内注册模块号 %S 错误".
    template <class T>
    void RegisterFormClass()
    {
        static_assert(std::is_base_of_v<TQXCustomChildForm, T>, "module forms derive from TQXCustomChildForm");
        static_assert(QtPrivate::HasQ_OBJECT_Macro<T>::Value, "a module form class needs Q_OBJECT for its name");
        RegisterFormClass(QString::fromLatin1(T::staticMetaObject.className()),
                          [] { return TQXCustomForm::Create<T>(); });
    }
    void RegisterFormClass(const QString& className, FormFactory factory);

    // The registered class names in upper case, in registration order.
    const QStringList& FormClassNames() const { return m_formClassNames; }
    // The open module forms, oldest first.
    QList<TQXCustomChildForm*> OpenForms() const;
    // The open form of a handle; null when none.
    TQXCustomChildForm* FindForm(int formHandle) const;

    // ---- IQXPlugin
    int QueryInterface(const QUuid& iid, void** object) override;
    int AddRef() override;
    int Release() override;
    void ReloadSystemInfo(bool reset) override;
    void SetFormParams(int formHandle, const QString& kind, const QString& name,
                       const platform::Variant& value) override;
    void GetFormValue(int formHandle, const QString& name, platform::Variant& value) override;
    int CreateModuleForm(const QString& moduleCode, int parentHandle, const QString& kind, const QString& name,
                         const platform::Variant& value) override;
    int ShowForm(int formHandle, const QString& kind, const QString& name, const platform::Variant& value) override;
    int CloseForm(int formHandle) override;
    int CloseAllForms() override;

private:
    struct OpenForm {
        int handle;
        QPointer<TQXCustomChildForm> form;
    };

    // The open form of a handle; throws "显示模块 %S 窗体错误，模块窗体未创建".
    TQXCustomChildForm& RequireForm(int formHandle) const;
    void AddOpenForm(TQXCustomChildForm* form);
    void RemoveEntry(int formHandle);
    void FreeAllForms(bool processEvents);

    std::atomic<int> m_refCount{0};
    QList<FormFactory> m_formClasses;   // index-aligned with m_formClassNames
    QStringList m_formClassNames;
    QList<OpenForm> m_openForms;
};

namespace QXDllExport {

// ---- Library state (one set per plug-in library)

// The shell interface handed to CreatePlugin; the shell outlives every
// plug-in, so no reference is counted on it.
extern IQXShell* ShellIntf;
// The shell's connection; framework helpers call server methods on it.
extern platform::remote::ServerConnection* ShellConnection;
extern platform::remote::ServerConnection* AppServer;
// The shell's list data, by reference, and three of its datasets.
extern TQXListData* ListData;
extern platform::ClientDataSet* SysInitInfoData;
extern platform::ClientDataSet* InitSalValueData;
extern platform::ClientDataSet* InitPurValueData;
// The item custom-column definitions (CDS_SysInitInfo.PartCustom), owned
// by the library.
extern platform::ClientDataSet* PartCustomData;
extern QXFrame::TSysValues SysValues;
extern QXFrame::TSysDecimal SysDecimal;
// The library's single plug-in object; null until the first CreatePlugin
// and again once the shell has released it.
extern TQXPlugin* PluginObject;
// The library's registration procedure (TALLY_PLUGIN_FORMS).
extern void (*RegisterFormsProc)();

// Steps of CreatePlugin that ReloadSystemInfo repeats: connection, list
// data and its connection, the session's datasets (null while no session
// is open), item captions and custom columns, session values.
void ReadShellState();
void ReadPartCustom();
void ReadSystemValues();

// Sets the registration procedure while the library loads.
struct RegisterFormsSetter {
    explicit RegisterFormsSetter(void (*proc)()) { RegisterFormsProc = proc; }
};

} // namespace QXDllExport

// The library's registration procedure, stored when the library loads.
#define TALLY_PLUGIN_FORMS(proc) \
    static const QXDllExport::RegisterFormsSetter tallyRegisterFormsSetter_{proc};
