#pragma once
// The user groups and their rights: bin/Lib/userrights.so.
//
// TSMUGroupForm (module "SMSG", object type 1002): the list of user groups
// with its navigation, add, edit, user-maintenance and delete buttons, a
// find box over the group name and the row limit. A manager counts as level
// 1. Deleting sends the group's row in one server transaction; the server
// refuses a group in use or the last group and deletes the group's rights
// with it.
//
// TSmUserGroupMForm: the dialog of one group: its name and description and
// the right of every function object, one tab of objects at a time (a
// local filter on SubTag), with the four set-all buttons (each only where
// the object's RightPos allows the value), the rights file export and
// import (.crp, the function-object list in the binary dataset form) and
// the save: the group row and its stored rights in one server transaction,
// a new group numbered from the entity counter "1020". The server decides
// what may be stored (level 1 on 1002 or a manager; no right above the
// writer's own group; values RightPos allows).

#include "framework/QXDialogForms.h"
#include "modules/userrights/ObjectTabs.h"
#include "modules/userrights/RightsListForm.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class TSmUserGroupMForm;

namespace platform::ui {
class GridView;
}

// The list design and its find, row limit, level and delete are
// TRightsListForm's.
class TSMUGroupForm : public TRightsListForm {
    Q_OBJECT
public:
    TSMUGroupForm();
    ~TSMUGroupForm() override;

    // Enables the buttons after the rows and the level.
    void UpdateButtons();
    // Opens the dialog on a new group (-1) or the focused one.
    void EditGroup(bool add);
    void DeleteGroup();
    void OpenUsers();

    TSmUserGroupMForm* Dialog() const { return m_dialog; }

protected:
    void States() override { UpdateButtons(); }
    void AddCommand() override { EditGroup(true); }
    void EditCommand() override { EditGroup(false); }
    void DeleteCommand() override { DeleteGroup(); }
    // A double click acts as "修改" while it is enabled.
    void DoubleClicked() override;

private:
    QPointer<TSmUserGroupMForm> m_dialog;
};

class TSmUserGroupMForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TSmUserGroupMForm(QWidget* parent = nullptr);
    ~TSmUserGroupMForm() override;

    // Inputs: the group (-1 for a new one), the list updated after a save,
    // browse mode (nothing is saved, the set-all, import and export buttons
    // are off).
    int EditUserGroup = -1;
    platform::ClientDataSet* ListDataSet = nullptr;
    void SetBrowseMode(bool on);
    bool BrowseMode() const { return m_browse; }

    // The file dialogs; tests replace them. Empty: cancelled.
    static std::function<QString(QWidget* parent, const QString& folder)> ChooseImportFile;
    static std::function<QString(QWidget* parent, const QString& proposed)> ChooseExportFile;

    // The twelve tabs: caption and SubTag letters, in order.
    using Tab = ObjectTabStrip::Tab;
    static const QList<Tab>& Tabs();
    static constexpr int TabPlaces = ObjectTabStrip::Places;

    // The texts of the right values, and the value of a text (-1 for none).
    static QString RightText(int value);
    static int RightOfText(const QString& text);

    // Reloads the group, its stored rights and the function objects.
    void LoadGroup();
    // Makes tab index (0-based) current; places without a tab do nothing.
    void SelectTab(int index);
    int CurrentTab() const { return m_tabs->Current(); }
    // Sets value on the objects of the current tab whose RightPos allows it.
    void SetAll(int value);
    // Rebuilds the choices of the focused object.
    void FillChoices();
    QStringList Choices() const;
    // Sets the focused object's right by its text.
    void ChooseRight(const QString& text);
    bool SaveGroup();
    void ExportRights();
    void ImportRights();

    platform::ClientDataSet* cdsGroup() const { return m_group; }
    platform::ClientDataSet* cdsGroupRight() const { return m_groupRight; }
    platform::ClientDataSet* cdsRight() const { return m_right; }
    QLineEdit* edName() const { return m_name; }
    QLineEdit* edRemark() const { return m_remark; }
    QLabel* TabLabel(int index) const { return m_tabs->Label(index); }
    QToolButton* Button(const char* name) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyTabFilter();
    void UpdateButtons();
    bool IsNewGroup() const;

    platform::ClientDataSet* m_group = nullptr;
    platform::ClientDataSet* m_groupRight = nullptr;
    platform::ClientDataSet* m_right = nullptr;
    platform::ClientDataSet* m_choices = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_remark = nullptr;
    ObjectTabStrip* m_tabs = nullptr;
    platform::ui::GridView* m_view = nullptr;
    bool m_browse = false;
    bool m_loading = false;
};
