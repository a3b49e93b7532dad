#pragma once
// The base of every module form a plug-in shows inside the client's main
// window: lists, documents, books and reports. On top of the form base
// (TQXCustomForm) it keeps the module's object type and the user's access
// level for it, the module number and titles, takes the parameter triples
// the shell hands over, shows the title and status on the shell, and
// offers the child-form interface IQXChildForm through which the main
// window's toolbar reaches the active module.
//
// - The form gets its window handle (FormHandles) when it is constructed;
//   the handle is given up when the form is destroyed.
// - IQXChildForm is a small object of the form (ChildFormIntf()) whose
//   operations call the virtual operations of the same name, so
//   descendants override the virtual ones. Its reference counting does not
//   control the form's life: the form lives until its plug-in frees it.
// - The plug-in's CloseForm asks CloseQuery before it frees the form,
//   unless the interface's CloseQuery has just granted the close (the main
//   window asks the active form before a close chain): that answer counts
//   once (TakeCloseGrant). Showing the form again, new parameters or
//   activating it again drop the grant.
// - The form is a widget without parent; the client's frame puts it in its
//   MDI area. Escape does not close a module form: only its plug-in frees it.

#include "client/IQXChildForm.h"
#include "controls/forms/QXFrame.h"
#include "platform/core/Variant.h"

#include <QChar>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>

namespace platform {
class ClientDataSet;
namespace ui {
class GridView;
}
} // namespace platform

class TQXCustomChildForm : public TQXCustomForm {
    Q_OBJECT
public:
    explicit TQXCustomChildForm(QWidget* parent = nullptr);
    ~TQXCustomChildForm() override;

    // The form's window handle (positive, never reused).
    int Handle() const { return m_handle; }
    IQXChildForm* ChildFormIntf();

    // ---- virtual operations, in slot order
    // ObjType + "_" + class name + "_" + the view's name + "_" + providerName.
    virtual void GetLayoutKey(const platform::ui::GridView* view, const QString& providerName, QString& key);
    // A parameter triple from the shell; kinds and names a form does not
    // know are ignored.
    virtual void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value);
    virtual void GetModuleValue(const QString& name, platform::Variant& value);
    virtual void PrepareModule(bool& canShow);
    // canShow := true; UpdateCaption.
    virtual void ShowModule(bool& canShow);
    virtual void Audit();
    virtual void Save();
    virtual void Print();
    virtual void Cancel();
    virtual void PrintPreview();
    virtual void SendEmail();
    virtual void SendMessage();
    virtual void ToWord();
    virtual void ToExcel();
    // "BillAccessories": enabled for access levels 1 to 3 when the main
    // dataset is open, holds rows and has ObjType and DocEntry; shown.
    virtual void UpdateShellActions();
    virtual void ShowVoucher();
    virtual void SerialBatchNo();
    virtual void Reserved();
    virtual void ItemAttribute();
    // The attachments of the main dataset's current row (its ObjType and
    // DocEntry, both above 0); nothing otherwise.
    virtual void Accessories();
    // Calls OnCloseQuery when assigned.
    virtual void CloseQuery(bool& canClose);
    virtual void SetItemShowOnly(int value);

    // ---- fields
    bool Closing() const { return m_closing; }
    void SetClosing(bool on) { m_closing = on; }
    int ContentWidth() const { return m_contentWidth; }
    void SetContentWidth(int width) { m_contentWidth = width; }
    int ObjType() const { return m_objType; }
    // ObjType := value; AccessLevel := CheckRight(value).
    void SetObjType(int value);
    const QString& ModuleNo() const { return m_moduleNo; }
    void SetModuleNo(const QString& text) { m_moduleNo = text; }
    bool SettingParams() const { return m_settingParams; }
    void SetSettingParams(bool on) { m_settingParams = on; }
    bool ShowAsForm() const { return m_showAsForm; }
    void SetShowAsForm(bool on) { m_showAsForm = on; }
    const QString& GetTitle() const { return m_title; }
    const QString& SubTitle() const { return m_subTitle; }
    // Store and UpdateCaption when the text differs.
    void SetTitle(const QString& text);
    void SetSubTitle(const QString& text);
    // 0 none, 1 full, 2 draft, 3 read only.
    int AccessLevel() const { return m_accessLevel; }
    // A module whose user counts at another level than CheckRight gives
    // (a manager on the user and group lists) sets it after SetObjType.
    void SetAccessLevel(int level) { m_accessLevel = level; }
    int ParentHandle() const { return m_parentHandle; }
    void SetParentHandle(int handle) { m_parentHandle = handle; }
    const QString& StatusText() const { return m_statusText; }

    // The shell's module title ("title" or "title:subtitle") and status line.
    void UpdateCaption();
    // An information text on the shell's status line (kind 'I').
    void SetShellStatus(const QString& text, const QString& icon = QString());

    // The attachments dialog (TDefAccessoriesForm) of an object: a document
    // (objType, docEntry), one of its lines (item) or an object named by
    // objGUID; shown modally, owned by this form. Returns the number of
    // attachments left in it.
    int ShowAccessories(int objType, int docEntry, const QString& objGUID, int item);

    // Opens LookupDataSet (provider QX_BMListAccounting) on the leaf account
    // whose code or name is codeOrName, within condition when not empty;
    // the caller reads the account from its current record (none matched:
    // empty). Server errors go to the caller.
    platform::ClientDataSet& LookupAccount(const QString& codeOrName, const QString& condition = QString());
    platform::ClientDataSet* LookupDataSet() const { return m_lookupDataSet.get(); }

    // True once after the interface's CloseQuery granted the close and
    // nothing has happened to the form since; the plug-in's CloseForm
    // takes it instead of asking again.
    bool TakeCloseGrant();

    // Shows the form (and activates its MDI sub-window when it has one).
    void ShowModuleWindow();

    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void()> OnClose;

    void reject() override;

protected:
    // Further interfaces the form answers through its IQXChildForm's
    // QueryInterface (the main window asks for IQXListActions and the other
    // command interfaces of IQXActions.h this way). Set *object and return
    // true for an interface the form has; the base has none.
    virtual bool QueryFormInterface(const QUuid& iid, void** object);

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class ChildFormIntfImpl;

    int m_handle = 0;
    std::unique_ptr<ChildFormIntfImpl> m_intf;
    bool m_closeGranted = false;

    bool m_closing = false;
    int m_contentWidth = 0;
    std::unique_ptr<platform::ClientDataSet> m_lookupDataSet;
    int m_objType = 0;
    QString m_moduleNo;
    bool m_settingParams = false;
    bool m_showAsForm = true;
    QString m_title;
    QString m_subTitle;
    int m_accessLevel = 0;
    int m_parentHandle = 0;
    QString m_statusText;
    QChar m_statusKind = QLatin1Char('I');
};
