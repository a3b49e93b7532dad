/*
 * Gives a module form its side of the plug-in contract: an interface object forwards the shell's
 * commands to the form's virtual operations, most of which do nothing until a descendant overrides
 * them. The constructor registers form and interface under a handle, and the destructor releases
 * that handle first. Title, subtitle and the last status text are kept in the form, so that
 * showing the module again can put them back on the shell. Closing takes two steps: CloseQuery
 * records whether the close was granted, and an accepted close event then marks the form as
 * closing and calls OnClose. Work that needs the shell is skipped while none is set.
 */
#include "framework/QXCustomChildForm.h"

#include "client/FormHandles.h"
#include "framework/DefAccessoriesForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridView.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

using platform::ClientDataSet;
using platform::Variant;

// The form's IQXChildForm: each operation calls the form's virtual one.
class TQXCustomChildForm::ChildFormIntfImpl final : public IQXChildForm {
public:
    explicit ChildFormIntfImpl(TQXCustomChildForm& form) : m_form(form) {}

    int QueryInterface(const QUuid& iid, void** object) override
    {
        if (iid == QUuid::fromString(QLatin1String(IID_IQXChildForm))) {
            *object = static_cast<IQXChildForm*>(this);
            return 0;
        }
        *object = nullptr;
        // Any other interface is left to the form's override. Both a true result and a pointer
        // that is not null are needed, so an override that returns true without filling object
        // still ends as "no interface", with object null.
        if (m_form.QueryFormInterface(iid, object) && *object)
            return 0;
        *object = nullptr;
        return E_NOINTERFACE_RESULT;
    }
    // The form's life is its plug-in's: no reference counting.
    int AddRef() override { return -1; }
    int Release() override { return -1; }
    void Audit() override { m_form.Audit(); }
    void Save() override { m_form.Save(); }
    void Print() override { m_form.Print(); }
    void Cancel() override { m_form.Cancel(); }
    void PrintPreview() override { m_form.PrintPreview(); }
    void SendEmail() override { m_form.SendEmail(); }
    void SendMessage() override { m_form.SendMessage(); }
    void ToWord() override { m_form.ToWord(); }
    void ToExcel() override { m_form.ToExcel(); }
    void UpdateShellActions() override { m_form.UpdateShellActions(); }
    void ShowVoucher() override { m_form.ShowVoucher(); }
    void SerialBatchNo() override { m_form.SerialBatchNo(); }
    void Reserved() override { m_form.Reserved(); }
    void ItemAttribute() override { m_form.ItemAttribute(); }
    void Accessories() override { m_form.Accessories(); }
    void CloseQuery(bool& canClose) override
    {
        // Cleared before the question is asked, so an exception from CloseQuery can't leave an
        // earlier grant standing.
        m_form.m_closeGranted = false;
        m_form.CloseQuery(canClose);
        m_form.m_closeGranted = canClose;
    }

private:
    TQXCustomChildForm& m_form;
};

TQXCustomChildForm::TQXCustomChildForm(QWidget* parent)
    : TQXCustomForm(parent), m_intf(std::make_unique<ChildFormIntfImpl>(*this))
{
    // Datasets of the form reach the server through the shell's connection.
    SetConnection(QXDllExport::ShellConnection);
    setWindowTitle(QString());
    m_handle = FormHandles::Assign(this, m_intf.get());
}

TQXCustomChildForm::~TQXCustomChildForm()
{
    // Nobody may reach the interface of a half-destroyed form.
    FormHandles::Release(m_handle);
    m_lookupDataSet.reset();
}

IQXChildForm* TQXCustomChildForm::ChildFormIntf()
{
    return m_intf.get();
}

// Joins object type, runtime class name, view name and provider with underscores: type 2101, class
// TChildBrowseForm, view "view1" and provider "P" give "2101_TChildBrowseForm_view1_P". Without a
// view that part is empty but its underscores stay. metaObject() is virtual, so during destruction
// it names the class whose destructor is running, and the key can differ from the one made
// earlier.
void TQXCustomChildForm::GetLayoutKey(const platform::ui::GridView* view, const QString& providerName, QString& key)
{
    key = QString::number(m_objType) + u'_' + QString::fromLatin1(metaObject()->className()) + u'_' +
          (view ? view->objectName() : QString()) + u'_' + providerName;
}

void TQXCustomChildForm::SetModuleParams(const QString&, const QString&, const Variant&) {}
void TQXCustomChildForm::GetModuleValue(const QString&, Variant&) {}
void TQXCustomChildForm::PrepareModule(bool&) {}

void TQXCustomChildForm::ShowModule(bool& canShow)
{
    canShow = true;
    UpdateCaption();
}

void TQXCustomChildForm::Audit() {}
void TQXCustomChildForm::Save() {}
void TQXCustomChildForm::Print() {}
void TQXCustomChildForm::Cancel() {}
void TQXCustomChildForm::PrintPreview() {}
void TQXCustomChildForm::SendEmail() {}
void TQXCustomChildForm::SendMessage() {}
void TQXCustomChildForm::ToWord() {}
void TQXCustomChildForm::ToExcel() {}
void TQXCustomChildForm::UpdateShellActions()
{
    ClientDataSet* ds = GetMainDataSet();
    if (!ds)
        return;
    // The order matters: fields are looked up only once the dataset is known to be open and to
    // have a row. Access levels outside 1 to 3 disable the action whatever the data holds.
    const bool enabled = m_accessLevel >= 1 && m_accessLevel <= 3 && ds->Active() && !ds->IsEmpty() &&
                         ds->FindField(QStringLiteral("ObjType")) && ds->FindField(QStringLiteral("DocEntry"));
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("BillAccessories"), enabled, true);
}
void TQXCustomChildForm::ShowVoucher() {}
void TQXCustomChildForm::SerialBatchNo() {}
void TQXCustomChildForm::Reserved() {}
void TQXCustomChildForm::ItemAttribute() {}
void TQXCustomChildForm::Accessories()
{
    ClientDataSet* ds = GetMainDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    platform::Field* objType = ds->FindField(QStringLiteral("ObjType"));
    platform::Field* docEntry = ds->FindField(QStringLiteral("DocEntry"));
    // Both numbers must be above 0, so a row whose DocEntry is still 0 opens no dialog.
    if (!objType || !docEntry || objType->AsInteger() <= 0 || docEntry->AsInteger() <= 0)
        return;
    ShowAccessories(objType->AsInteger(), docEntry->AsInteger(), QString(), 0);
}

int TQXCustomChildForm::ShowAccessories(int objType, int docEntry, const QString& objGUID, int item)
{
    // The form is the dialog's parent, but the unique_ptr deletes it on return, also when a call
    // throws. The count is therefore read after exec and before the dialog goes.
    std::unique_ptr<TDefAccessoriesForm> dialog(TQXCustomForm::Create<TDefAccessoriesForm>(this));
    dialog->SetParams(objType, docEntry, objGUID, item);
    dialog->SetTitle(GetTitle());
    dialog->exec();
    return dialog->AttachmentCount();
}

// Without a handler canClose keeps the value the caller passed in, so the caller has to set it
// beforehand.
void TQXCustomChildForm::CloseQuery(bool& canClose)
{
    if (OnCloseQuery)
        OnCloseQuery(canClose);
}

void TQXCustomChildForm::SetItemShowOnly(int) {}

bool TQXCustomChildForm::QueryFormInterface(const QUuid&, void**)
{
    return false;
}

void TQXCustomChildForm::SetObjType(int value)
{
    m_objType = value;
    // The right is looked up here and kept, so m_accessLevel belongs to the object type set last
    // and doesn't follow a later change of rights by itself.
    m_accessLevel = QXDllExport::CheckRight(value);
}

void TQXCustomChildForm::SetTitle(const QString& text)
{
    if (text == m_title)
        return;
    m_title = text;
    UpdateCaption();
}

void TQXCustomChildForm::SetSubTitle(const QString& text)
{
    if (text == m_subTitle)
        return;
    m_subTitle = text;
    UpdateCaption();
}

void TQXCustomChildForm::UpdateCaption()
{
    IQXShell* shell = QXDllExport::ShellIntf;
    if (!shell)
        return;
    // Title "Orders" with subtitle "Open" shows as "Orders:Open"; without a subtitle the colon is
    // dropped. The stored status is sent again along with it.
    shell->SetModuleTitle(m_subTitle.isEmpty() ? m_title : m_title + u':' + m_subTitle);
    shell->ShowStatus(m_statusText, m_statusKind, QString());
}

void TQXCustomChildForm::SetShellStatus(const QString& text, const QString& icon)
{
    // Kind and text are stored even without a shell, so a later UpdateCaption can still show them.
    // The icon is not kept: that later call passes an empty one.
    m_statusKind = QLatin1Char('I');
    m_statusText = text;
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->StatusInformation(text, icon);
}

// Returns the form's one lookup dataset, opened with at most one row, or empty when nothing
// matches. The form owns it and the next call closes and refills it, so callers must read what
// they need before looking up again.
ClientDataSet& TQXCustomChildForm::LookupAccount(const QString& codeOrName, const QString& condition)
{
    if (!m_lookupDataSet) {
        m_lookupDataSet = std::make_unique<ClientDataSet>(QStringLiteral("LookupDataSet"));
        m_lookupDataSet->SetRemoteServer(QXDllExport::ShellConnection);
    }
    ClientDataSet& ds = *m_lookupDataSet;
    if (ds.Active())
        ds.Close();
    QString x = codeOrName;
    // Doubles single quotes so that the text stays inside its SQL literal: O'Neil becomes O''Neil.
    // The same value then fills both places of %1.
    x.replace(QLatin1Char('\''), QLatin1String("''"));
    QString text = QStringLiteral("Top 1 WHERE (AcctCode = '%1' OR AcctName = '%1') AND IsNode = 1").arg(x);
    // The condition is joined with AND here, so it must come without a leading AND or WHERE.
    if (!condition.isEmpty())
        text += QStringLiteral(" AND ") + condition;
    text += QStringLiteral(" ORDER BY AcctCode");
    ds.SetProviderName(QStringLiteral("QX_BMListAccounting"));
    ds.SetCommandText(text);
    ds.Open();
    return ds;
}

// Reading the grant uses it up: a second call returns false until CloseQuery grants again.
bool TQXCustomChildForm::TakeCloseGrant()
{
    const bool granted = m_closeGranted;
    m_closeGranted = false;
    return granted;
}

void TQXCustomChildForm::ShowModuleWindow()
{
    // Inside an MDI area the surrounding subwindow must be shown and activated as well; a form
    // standing alone is raised and activated itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->show();
        show();
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        return;
    }
    show();
    raise();
    activateWindow();
}

void TQXCustomChildForm::reject()
{
    // A module form is no dialog: Escape leaves it open. Only a modal run
    // (a form shown with exec) ends with Cancel.
    if (isModal())
        TQXCustomForm::reject();
}

bool TQXCustomChildForm::event(QEvent* e)
{
    // Activated again after a granted close: the user may change it again.
    if (e->type() == QEvent::WindowActivate)
        m_closeGranted = false;
    return TQXCustomForm::event(e);
}

void TQXCustomChildForm::closeEvent(QCloseEvent* e)
{
    // The base handles the event first because it may refuse the close; a refused close leaves
    // m_closing unset and OnClose uncalled. The flag is set before OnClose, so the handler already
    // sees a closing form.
    TQXCustomForm::closeEvent(e);
    if (e->isAccepted()) {
        m_closing = true;
        if (OnClose)
            OnClose();
    }
}
