#pragma once
// TFinAccountingEntryBForm (module "F001", object type 2001, "科目主文件"):
// the chart of accounts as an indented tree (QX_DMAccounting, ordered by
// AcctType and LevelCode), one tab per account type ("全部" and the first
// eight types of QX_DMAccttype). Accounts are added as a sibling or a child
// and edited through the account editor TFinAccountingEntryMForm (its save
// renumbers the chart); deleted with their subtree here; the list is
// exported through the framework's grid export; "辅助核算项管理" opens the
// check-item master (read-only below full rights).
//
// Deleting asks every in-use probe of the subtree first
// (finance::AccountSubtreeInUse), then finance::DeleteAccountSubtree asks
// them again inside the server transaction that removes the rows and
// renumbers the remaining siblings. The chart's provider updates by where-all: a
// delete built on a tree another user changed fails whole, the list is
// restored from its change log, the error shown and the list reloaded.

#include "framework/QXBrowseForm.h"

class QLabel;
class QTabBar;
class QTimer;
class QToolButton;
class TFinAccountingCheckItemMForm;
class TFinAccountingEntryMForm;

class TFinAccountingEntryBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    TFinAccountingEntryBForm();
    ~TFinAccountingEntryBForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void UpdateState();
    // The shell's list commands do nothing here: the tree has its own order
    // and no condition.
    void SortBy() override {}
    void Find() override {}
    void ExportTo() override { ExportAccounts(); }

    // Reopens the list; keepPosition goes back to the focused account.
    void RefreshAccounts(bool keepPosition);
    // The type tab: 0 "全部", 1 to 8 the types in QX_DMAccttype order.
    void SelectTab(int tab);
    int SelectedTab() const { return m_tab; }
    // "添加同级科目" (sibling) and "添加下级科目" (child).
    void AddAccount(bool child);
    void EditAccount();
    // "删除科目": after the question; false when declined, refused or failed.
    bool DeleteAccount();
    // "导出": the save dialog, then the grid as shown.
    void ExportAccounts();
    // "辅助核算项管理": the check-item master on type 0.
    void ManageCheckItems();

    TFinAccountingEntryMForm* Editor() const { return m_editor; }
    TFinAccountingCheckItemMForm* CheckItems() const { return m_checkItems; }
    QToolButton* Button(const char* name) const;
    QWidget* Arrow(const char* name) const;
    int Level() const { return m_level; }
    QLabel* EmptyBar() const { return m_emptyBar; }
    QTabBar* Tabs() const { return m_tabs; }

    platform::ClientDataSet *cdsData, *cdsAcctType;
    QTimer* Timer = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TFinAccountingEntryMForm& AccountEditor();
    // The focused account's full name (its name when it has none).
    QString FocusedFullName() const;
    void ReloadAfterEdit(int lastAcctID);
    void ApplyFilter();
    void ShowRecord();
    void UpdateEmptyBar();
    void AttachDisplayTexts();

    TFinAccountingEntryMForm* m_editor = nullptr;
    TFinAccountingCheckItemMForm* m_checkItems = nullptr;
    QTabBar* m_tabs = nullptr;
    QLabel* m_emptyBar = nullptr;
    QWidget* m_record = nullptr;
    QWidget* m_properties = nullptr;
    QLabel* m_levelCode = nullptr;
    int m_tab = 0;
    int m_level = 0;
    bool m_reloading = true;
};
