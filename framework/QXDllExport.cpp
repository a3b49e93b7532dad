/*
 * Joins a host shell to this library's module forms: CreatePlugin stores the shell, copies its
 * session state into the namespace globals and hands out one reference-counted plug-in object.
 * That object turns a module code into a form by asking the shell for a class name and looking it
 * up in its registry. Created forms are tracked by window handle, and the later show, parameter,
 * value and close calls find them through that handle. The shell pointer has to be set before any
 * state is read, because the read steps go through Shell(), which throws without it.
 */
#include "framework/QXDllExport.h"

#include "client/FormHandles.h"
#include "client/FormMessages.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXFrameSettings.h"
#include "framework/QXCustomChildForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QApplication>

using platform::ClientDataSet;
using platform::Variant;

namespace QXDllExport {

IQXShell* ShellIntf = nullptr;
platform::remote::ServerConnection* ShellConnection = nullptr;
platform::remote::ServerConnection* AppServer = nullptr;
TQXListData* ListData = nullptr;
ClientDataSet* SysInitInfoData = nullptr;
ClientDataSet* InitSalValueData = nullptr;
ClientDataSet* InitPurValueData = nullptr;
ClientDataSet* PartCustomData = nullptr;
QXFrame::TSysValues SysValues;
QXFrame::TSysDecimal SysDecimal;
TQXPlugin* PluginObject = nullptr;
void (*RegisterFormsProc)() = nullptr;

namespace {

// What the library owns; given up when the library unloads.
struct LibraryState {
    // Owns the dataset that PartCustomData points to; the other globals are borrowed or counted
    // elsewhere, so the destructor only clears them.
    std::unique_ptr<ClientDataSet> partCustom;

    ~LibraryState()
    {
        PartCustomData = nullptr;
        partCustom.reset();
        PluginObject = nullptr;
        ShellIntf = nullptr;
        ShellConnection = nullptr;
        AppServer = nullptr;
        ListData = nullptr;
        SysInitInfoData = InitSalValueData = InitPurValueData = nullptr;
    }
};

// Built on the first call, which comes from ReadPartCustom, and destroyed with the library's other
// statics.
LibraryState& State()
{
    static LibraryState state;
    return state;
}

IQXShell& Shell()
{
    if (!ShellIntf)
        throw platform::Error(QStringLiteral("插件尚未装载：没有框架接口。"));
    return *ShellIntf;
}

Variant Var(const char* name)
{
    Variant value;
    Shell().GetVar(QString::fromLatin1(name), value);
    return value;
}

// An empty Variant gives an empty string without going through ToString.
QString Text(const Variant& value)
{
    return value.IsEmpty() ? QString() : value.ToString();
}

// The fallback serves both a missing field and a blank one, so a caption never ends up empty.
QString CaptionOr(ClientDataSet& info, const char* field, const char16_t* fallback)
{
    platform::Field* f = info.FindField(QString::fromLatin1(field));
    const QString text = f ? f->AsString() : QString();
    return text.isEmpty() ? QString::fromUtf16(fallback) : text;
}

QString HandleText(int handle)
{
    return QString::number(handle);
}

} // namespace

// Without a session, or with a blank packet, PartCustomData still points to a dataset, just one
// with nothing loaded. Each call replaces the dataset, so a pointer taken from PartCustomData
// before a reload must not be used after it.
void ReadPartCustom()
{
    // The item custom-column definitions of the session; none without one.
    LibraryState& state = State();
    auto partCustom = std::make_unique<ClientDataSet>(QStringLiteral("PartCustomData"));
    platform::Field* field = SysInitInfoData ? SysInitInfoData->FindField(QStringLiteral("PartCustom")) : nullptr;
    const QString packet = field ? field->AsString() : QString();
    // The packet is loaded into the new dataset before the swap below; if loading throws, the
    // previous definitions stay in place.
    if (!packet.trimmed().isEmpty())
        partCustom->SetXMLData(packet);
    state.partCustom = std::move(partCustom);
    PartCustomData = state.partCustom.get();
}

// The connection is handed to the list data before its datasets are looked up. ReadPartCustom
// comes last because it reads SysInitInfoData, which has to belong to the current session by then.
void ReadShellState()
{
    IQXShell& shell = Shell();
    ShellConnection = &shell.GetConnection();
    AppServer = ShellConnection;
    ListData = &shell.GetListData();
    ListData->SetConnection(ShellConnection);
    // The session's datasets: a library that outlives a re-login reads them
    // again, and holds none while no session is open (the list data frees
    // them when the session ends).
    const auto sessionSet = [](const char* name) { return ListData->FindDataSet(QString::fromLatin1(name)); };
    SysInitInfoData = sessionSet("CDS_SysInitInfo");
    InitSalValueData = sessionSet("CDS_InitSalValue");
    InitPurValueData = sessionSet("CDS_InitPurValue");
    // With no session open the captions keep their previous values.
    if (SysInitInfoData) {
        ClientDataSet& info = *SysInitInfoData;
        QXFrame::PartCodeCaption = CaptionOr(info, "CaptionPartCode", u"存货编码");
        QXFrame::PartDescCaption = CaptionOr(info, "CaptionPartDesc", u"存货名称");
        QXFrame::PartNameCaption = CaptionOr(info, "CaptionPartName", u"存货");
    }
    ReadPartCustom();
}

// Overwrites the two global structures in place, so code that reads them by name sees the new
// session's values without being told.
void ReadSystemValues()
{
    QXFrame::TSysValues& v = SysValues;
    QXFrame::TSysDecimal& d = SysDecimal;
    v.DesignModule = Var("DesignModule").ToBool();
    v.SysCur = Text(Var("SYSCUR"));
    v.CurRndMthd = Text(Var("CURRNDMTHD"));
    v.CurDigit = Var("CURDIGIT").ToInt();
    v.CurRates = Var("CURRATES").ToDouble();
    v.CurFormat = Text(Var("CURFORMAT"));
    v.Language = Text(Var("LANGUAGE"));
    v.FTCode = Text(Var("FTCODE"));
    v.DeptID = Var("DEPTID").ToInt();
    v.EmpID = Var("EMPID").ToInt();
    d.Quantities = Var("QUANTITIES").ToInt();
    d.QuantitiesFormat = Text(Var("QUANTITIESFORMAT"));
    d.Rates = Var("RATES").ToInt();
    d.RatesFormat = Text(Var("RATESFORMAT"));
    d.Percent = Var("PERCENT").ToInt();
    d.PercentFormat = Text(Var("PERCENTFORMAT"));
}

} // namespace QXDllExport

using namespace QXDllExport;

// May be called repeatedly: later calls refresh the session state and settings, then return the
// same object with one more reference. The caller owes one Release for each successful call. On
// failure plugin stays null.
extern "C" void CreatePlugin(IQXPlugin*& plugin, IQXShell* shell, QApplication* application, QScreen* screen)
{
    plugin = nullptr;
    if (!shell || shell->CheckVersion(QStringLiteral("ZARN"), QStringLiteral("2013")) != 0)
        throw platform::Error(QStringLiteral("装载库文件失败，使用的库文件版本检查错误。"));
    ShellIntf = shell;
    // One Qt in the process: the host's application and screen are ours.
    Q_UNUSED(application);
    Q_UNUSED(screen);
    ReadShellState();

    if (!SysInitInfoData || !InitSalValueData || !InitPurValueData)
        throw platform::Error(QStringLiteral("装载库文件失败，没有登录账套。"));

    QXFrame::UISettingsRegPath = Text(Var("REGPATH"));
    QXFrame::LoadUISettings();
    ReadSystemValues();

    // The object must exist before the registration procedure runs, since that procedure registers
    // its classes through PluginObject.
    if (!PluginObject) {
        PluginObject = new TQXPlugin;
        if (RegisterFormsProc) {
            try {
                RegisterFormsProc();
            } catch (...) {
                // The destructor also resets PluginObject, so a later call starts again with an
                // empty registry instead of a half-filled one.
                delete PluginObject;
                throw;
            }
        }
    }
    PluginObject->AddRef();
    plugin = PluginObject;
}

// ------------------------------------------------------------------ TQXPlugin

TQXPlugin::TQXPlugin() = default;

// Open forms go first, while the registry and PluginObject are still there for their destructors;
// no events are processed here.
TQXPlugin::~TQXPlugin()
{
    if (!m_openForms.isEmpty())
        FreeAllForms(false);
    m_formClassNames.clear();
    m_formClasses.clear();
    if (PluginObject == this)
        PluginObject = nullptr;
}

// A successful query adds a reference that the caller has to release.
int TQXPlugin::QueryInterface(const QUuid& iid, void** object)
{
    if (iid == QUuid::fromString(QLatin1String(IID_IQXPlugin))) {
        AddRef();
        *object = static_cast<IQXPlugin*>(this);
        return 0;
    }
    *object = nullptr;
    return E_NOINTERFACE_RESULT;
}

// The count starts at 0, so a new object belongs to nobody until CreatePlugin adds the first
// reference.
int TQXPlugin::AddRef()
{
    return ++m_refCount;
}

int TQXPlugin::Release()
{
    // The count is kept in a local because the object may be gone by the time it is returned.
    const int count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

// Name and factory are appended together and never removed singly, so one index serves both lists.
// A duplicate throws before either list changes.
void TQXPlugin::RegisterFormClass(const QString& className, FormFactory factory)
{
    const QString name = className.toUpper();
    if (m_formClassNames.contains(name))
        throw platform::Error(QStringLiteral("动态库内注册模块号 %1 错误").arg(className));
    m_formClassNames.append(name);
    m_formClasses.append(std::move(factory));
}

QList<TQXCustomChildForm*> TQXPlugin::OpenForms() const
{
    QList<TQXCustomChildForm*> forms;
    for (const OpenForm& entry : m_openForms) {
        if (entry.form)
            forms.append(entry.form.data());
    }
    return forms;
}

// Null also when an entry remains but its form has already been destroyed, so RequireForm throws
// in that case too.
TQXCustomChildForm* TQXPlugin::FindForm(int formHandle) const
{
    for (const OpenForm& entry : m_openForms) {
        if (entry.handle == formHandle)
            return entry.form.data();
    }
    return nullptr;
}

TQXCustomChildForm& TQXPlugin::RequireForm(int formHandle) const
{
    TQXCustomChildForm* form = FindForm(formHandle);
    if (!form)
        throw platform::Error(QStringLiteral("显示模块 %1 窗体错误，模块窗体未创建").arg(HandleText(formHandle)));
    return *form;
}

void TQXPlugin::AddOpenForm(TQXCustomChildForm* form)
{
    // The handle is captured by value because, when destroyed is emitted, the derived part of the
    // form is gone and Handle() can no longer be called.
    const int handle = form->Handle();
    m_openForms.append(OpenForm{handle, form});
    // A form freed by its own code leaves the list at once.
    QObject::connect(form, &QObject::destroyed, form, [this, handle] { RemoveEntry(handle); });
}

// An unknown handle is ignored. CloseForm and FreeAllForms rely on this: they drop the entry
// before deleting the form, and the destroyed signal then asks for the same handle again.
void TQXPlugin::RemoveEntry(int formHandle)
{
    for (qsizetype i = 0; i < m_openForms.size(); ++i) {
        if (m_openForms[i].handle == formHandle) {
            m_openForms.removeAt(i);
            return;
        }
    }
}

// With reset the forms are freed before the state is read, so none of them lives through the
// change of datasets. Without it they stay open and find the globals replaced.
void TQXPlugin::ReloadSystemInfo(bool reset)
{
    if (reset) {
        FreeAllForms(false);
        m_openForms.clear();
    }
    ReadShellState();
    ReadSystemValues();
}

void TQXPlugin::SetFormParams(int formHandle, const QString& kind, const QString& name, const Variant& value)
{
    TQXCustomChildForm& form = RequireForm(formHandle);
    // Takes back a close grant left from earlier, so that a form put to use again is asked anew
    // when it is closed.
    form.TakeCloseGrant();
    form.SetModuleParams(kind, name, value);
}

void TQXPlugin::GetFormValue(int formHandle, const QString& name, Variant& value)
{
    // Cleared first, so the caller never keeps an old value when the handle is unknown.
    value = Variant();
    RequireForm(formHandle).GetModuleValue(name, value);
}

// Returns the new form's handle, or 0 when the form declines to be shown or did its work without
// staying open. Until the form is listed the unique_ptr owns it, so every early exit frees it.
int TQXPlugin::CreateModuleForm(const QString& moduleCode, int parentHandle, const QString& kind,
                                const QString& name, const Variant& value)
{
    Variant classValue;
    Shell().GetVar(QStringLiteral("MCODE:") + moduleCode, classValue);
    const QString className = Text(classValue).toUpper();
    // An empty class name is turned into -1 here and reported like an unregistered one.
    const qsizetype index = className.isEmpty() ? -1 : m_formClassNames.indexOf(className);
    if (index < 0)
        throw platform::Error(QStringLiteral("系统错误1020: 动态库内没有注册 %1 类错误").arg(moduleCode));

    std::unique_ptr<TQXCustomChildForm> form;
    // Remembers whether a grid update is still open, so that each begin is matched by one end on
    // both the normal and the failing path.
    bool gridUpdate = false;
    try {
        form.reset(m_formClasses[index]());
        form->SetParentHandle(parentHandle);
        QXFrame::SetTag(form.get(), parentHandle);
        if (form->FormKind() != 2) {
            form->BeginGridUpdate();
            gridUpdate = true;
        }
        bool canShow = true;
        if (form->ShowAsForm())
            form->PrepareModule(canShow);
        if (canShow) {
            form->SetSettingParams(true);
            form->SetShowAsForm(true);
            form->SetModuleParams(kind, name, value);
            form->SetSettingParams(false);
            form->ShowModule(canShow);
        }
        if (gridUpdate) {
            // Cleared before the call: if EndGridUpdate itself throws, the handlers below do not
            // end the update a second time.
            gridUpdate = false;
            form->EndGridUpdate(false);
        }
        // ShowAsForm is read again because the steps above may have changed it, as ShowModule may
        // have changed canShow.
        if (canShow && form->ShowAsForm()) {
            TQXCustomChildForm* kept = form.release();
            AddOpenForm(kept);
            return kept->Handle();
        }
        return 0;   // the form is freed here
    } catch (const platform::Error& e) {
        if (form && gridUpdate)
            form->EndGridUpdate(false);
        form.reset();
        throw platform::Error(e.Message());
    } catch (const std::exception& e) {
        if (form && gridUpdate)
            form->EndGridUpdate(false);
        form.reset();
        throw platform::Error(QString::fromLocal8Bit(e.what()));
    }
}

// Returns -1 when the form refuses in ShowModule; the new parameters have been applied by then.
int TQXPlugin::ShowForm(int formHandle, const QString& kind, const QString& name, const Variant& value)
{
    TQXCustomChildForm& form = RequireForm(formHandle);
    form.TakeCloseGrant();
    form.SetModuleParams(kind, name, value);
    bool canShow = true;
    form.ShowModule(canShow);
    if (!canShow)
        return -1;
    form.ShowModuleWindow();
    return form.Handle();
}

// Returns 0 once the form is deleted, or -1 when CloseQuery refuses, in which case the form stays
// open and listed.
int TQXPlugin::CloseForm(int formHandle)
{
    TQXCustomChildForm& form = RequireForm(formHandle);
    // Every form of a close chain is asked once: a form whose CloseQuery
    // has just granted the close, or that the main window or the loader
    // marked as asked, is not asked again.
    const bool granted = form.TakeCloseGrant();
    if (!granted && !FormMessages::CloseApproved(formHandle)) {
        bool canClose = true;
        form.CloseQuery(canClose);
        if (!canClose)
            return -1;
    }
    RemoveEntry(formHandle);
    delete &form;
    return 0;
}

// Deletes without asking CloseQuery. Each entry leaves the list before its form is deleted, and
// the list is tested afresh each round, because a destructor or a processed event may add or
// remove entries.
void TQXPlugin::FreeAllForms(bool processEvents)
{
    while (!m_openForms.isEmpty()) {
        const OpenForm entry = m_openForms.takeFirst();
        if (TQXCustomChildForm* form = entry.form.data()) {
            form->SetClosing(true);
            delete form;
        }
        if (processEvents)
            QCoreApplication::processEvents();
    }
}

// Cannot be refused by a form, so the result is 0 whatever was open.
int TQXPlugin::CloseAllForms()
{
    FreeAllForms(true);
    return 0;
}
