#pragma once
// TTillCheckBForm (module "FCJC", object type 2152, "现金盘点单", "记录"):
// the cash count sheets dated after the latest cashier-closed period,
// listed in a tree by date or by account and currency ("按日期" / "按科目",
// the user setting "CashCheckCase" of the client key, "D" or "A"); the
// lines of the chosen sheet with their total row (TillCountSheet.h) and
// its account, currency, counter, date and remark. "新建" and "修改" (full
// access only) open the entry dialog TTillCheckEForm.

#include "framework/QXBrowseForm.h"

#include <functional>

class QDialog;
class QLabel;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TTillCheckEForm;

namespace platform::ui {
class GridView;
}

class TTillCheckBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    TTillCheckBForm();
    ~TTillCheckBForm() override;

    void PrepareModule(bool& canShow) override;
    void AfterLoadData() override;
    // The base's load without its no-data hint: the grid shows lines always.
    void LoadData(bool reload) override;
    void UpdateShellActions() override;
    void SortBy() override {}

    void UpdateState();
    void ShowSheetLines();
    // Rebuilds the tree in the chosen mode.
    void BuildTree();
    // Shows the sheet of a tree node (nodes of dates, currencies and accounts hold none).
    void NodeChosen(QTreeWidgetItem* item);
    void OpenEntryDialog(bool isNew);
    QToolButton* Button(const char* name) const;
    // Test hook: runs the entry dialog (default exec()).
    std::function<int(QDialog&)> RunDialog;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsCheckItem = nullptr;
    platform::ClientDataSet* cdsCashPack = nullptr;
    platform::ClientDataSet* cdsCashPar = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QTreeWidget* tvData = nullptr;
    QRadioButton* rbForDate = nullptr;
    QRadioButton* rbForAcct = nullptr;
    QLabel* lbAcct = nullptr;
    QLabel* lbCur = nullptr;
    QLabel* lbMaker = nullptr;
    QLabel* lbDate = nullptr;
    QLabel* lbRemark = nullptr;
    TTillCheckEForm* Dialog = nullptr;

private:
    void ShowTexts();
    bool m_building = false;
};
