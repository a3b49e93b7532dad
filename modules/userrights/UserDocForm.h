#pragma once
// TDefUDocForm ("定义凭证控制"): one voucher access definition (QX_SysUserDoc)
// with its object conditions (QX_SysUserDocAcce). The function objects
// with a data object and DocTag 1 are listed a tab at a time (a local
// filter on SubTag), with the local columns AcceCtrl and TempStr (the
// condition's description). A double-click opens the condition builder
// (TDefUDocWhereForm) on the object; its result changes, appends or
// deletes the object's condition row locally (a builder without a complete
// row deletes it). "确认" numbers a new definition from the entity class
// "UserDocID" and sends the definition and its conditions in one server
// transaction; the server composes every condition text from its rows.
// On a failure the dialog stays open with its edits.

#include "framework/QXDialogForms.h"
#include "modules/userrights/ObjectTabs.h"

#include <QList>
#include <QPointer>

class QLabel;
class QLineEdit;
class QToolButton;
class TDefUDocWhereForm;

namespace platform::ui {
class GridView;
}

class TDefUDocForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TDefUDocForm(QWidget* parent = nullptr);
    ~TDefUDocForm() override;

    // The definition to open; 0 or less: a new one.
    int EditUserDocID = -1;
    // The definition's number after "确认" (the new number for a new one).
    int SavedUserDocID() const { return m_savedID; }

    // The eleven tabs: caption and SubTag letters.
    static const QList<ObjectTabStrip::Tab>& TabList();

    // Reloads the definition, its conditions and the object list.
    void LoadDefinition();
    void SelectTab(int index);
    // The builder on the focused object (the double-click).
    void EditObject();
    // "确认": true after the save; a failure shows its warning and keeps
    // the dialog's edits.
    bool Confirm();

    TDefUDocWhereForm* Builder();
    platform::ClientDataSet* cdsDoc() const { return m_doc; }
    platform::ClientDataSet* cdsAcce() const { return m_acce; }
    platform::ClientDataSet* cdsObjects() const { return m_objects; }
    ObjectTabStrip* Tabs() const { return m_tabs; }
    QLineEdit* edDesc() const { return m_desc; }
    QLineEdit* edRemark() const { return m_remark; }
    QLabel* lbObjectDesc() const { return m_objectDesc; }
    platform::ui::GridView* ObjectView() const { return m_view; }
    QToolButton* Button(const char* name) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyFilter();
    void ShowObjectDesc();

    platform::ClientDataSet* m_doc = nullptr;
    platform::ClientDataSet* m_acce = nullptr;
    platform::ClientDataSet* m_objects = nullptr;
    QLineEdit* m_desc = nullptr;
    QLineEdit* m_remark = nullptr;
    QLabel* m_objectDesc = nullptr;
    ObjectTabStrip* m_tabs = nullptr;
    platform::ui::GridView* m_view = nullptr;
    QPointer<TDefUDocWhereForm> m_builder;
    int m_savedID = 0;
};
