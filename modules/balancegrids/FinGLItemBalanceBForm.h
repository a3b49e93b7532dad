#pragma once
// TFinGLItemBalanceBForm: the check-item balance table ("核算项余额表",
// title "辅助核算项目余额表", object type 2076, module F076) and its linked
// twin TFinGLItemSBalanceBForm ("核算项余额表 - 联查", F076S).
//
// For a range of posting periods the table lists the opening balance, the
// period debit and credit, the year-to-date figures and the closing balance
// of every combination of a check-item value with the detail object
// ("明细对象", chosen in the bottom panel):
// - "科目" (the account): one row per item and account, grouped by item;
// - the item type itself: one row per account and item, grouped by account;
// - any other type: one row per value of the item type (the statistic item,
//   Stat columns) and of the detail type (the detail item, Item columns),
//   accounts summed away.
// Subtotal rows per group ("显示统计项"), only the subtotal rows ("隐藏明细项"),
// filters on empty rows and on the balance side (the sort dialog), a value
// sort that ranks whole groups by their subtotal, a total row, quantities
// and prices, and foreign-currency columns complete it. The batches are
// GLItemBalanceBatches's (one batch per query into #TGLItemBalance, the ranking
// batch for the value sorts), read back through QX_FINGLItemBalance. A
// focused row opens the check-item detailed ledger (F067, the twin F067S)
// with its item, detail item and account.
//
// The twin differs in: its frame (TFinGLItemSBalanceIfDBFrame, with its own
// detail-level panel; the detail object comes with the received
// conditions, the form's chooser is hidden), the drill-down right (from the
// received RefDataType), the title "定制核算项目余额表" even when the table
// caption is empty, the detail-object change (no type decision before the
// common checks), the drill-down packet (DataType and RefDataType swapped,
// RefMCode "F076S", target F067S), its printing (the base's), and the
// account shown by its full name (FullName in place of AcctName).

#include "modules/bookbase/GLItemBookForm.h"
#include "modules/bookbase/GLItemDetailObject.h"

#include <QColor>
#include <QHash>
#include <QString>

class QLabel;
class TFinGLItemBalanceLevelForm;
class TFinGLItemBalanceSortForm;

namespace platform::ui {
class CheckBox;
class GridBand;
class GridColumn;
class GridStyle;
class LookupComboBox;
} // namespace platform::ui

class TFinGLItemBalanceBForm : public TGLItemBookForm {
    Q_OBJECT
public:
    explicit TFinGLItemBalanceBForm(QWidget* parent = nullptr);
    ~TFinGLItemBalanceBForm() override;

    // ---- the table's rules (pure, public for tests)
    // The fixed order of a query: the group rank first (IndexNo DESC: ranked
    // groups from the highest value down, unranked rows, the total row
    // last), then the group key (the key step's key after the shown code,
    // so two values that show one code never share a group), the subtotal
    // before its details (DataType DESC). The same order serves hidden
    // details: the subtotals come in the order of their keys.
    static QString OrderByFor(bookbase::DetailView view);
    // The second sort text made to fit the view (value sorts stay): outside
    // the statistic view with detail object other than "A", "StatCode" and
    // "LevelCode" become "ItemCode"; with detail object "A", "StatCode" and
    // "ItemCode" become "LevelCode"; in the statistic view "StatCode" and
    // "LevelCode" become "ItemCode".
    static QString FitSecondSort(const QString& secondSort, bookbase::DetailView view);
    // The column of the total row that reads "合计": StatName / StatCode in
    // the statistic view (by whether the item type hides its codes),
    // AcctCode with detail object = item type, ItemName / ItemCode with
    // detail object "A".
    static QString TotalColumn(bookbase::DetailView view, const QString& itemType);

    // ---- overrides
    void PrepareModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;
    void DataLoaded() override;
    void UpdateState() override;
    void UpdateShellActions() override;
    void SortBy() override;

    // ---- own steps
    void UpdateColumns();
    void ApplyQtyBands();
    void ckYearSumClick();
    // Every write of DetailType: the Detail* fields reset and the level
    // button; a real change then (once the write is through) asks for the
    // depth of a tree-shaped type and reloads.
    void edDetailTypePropertiesChange();
    void btnDetailLevelsClick();
    // The drill-down to the detailed ledger (F067 / F067S).
    void btnShowClick();

    // The text the detail-object chooser shows for the record's DetailType.
    QString DetailTypeText() const;

    // ---- state
    // The chosen sort (the browse form's OrderText follows it at each query).
    QString SecondSort = QStringLiteral("LevelCode");
    // ckHideDetail at the last query (the subtotal colour).
    bool HideDetailMark = false;

    // ---- components
    QLabel* lbDetailType = nullptr;                      // "明细对象"
    platform::ui::LookupComboBox* edDetailType = nullptr;
    TQXSpeedButton* btnDetailLevels = nullptr;           // "重新指定明细级次"
    platform::ui::CheckBox* ckGroupByRow = nullptr;      // "显示统计项"
    platform::ui::CheckBox* ckHideDetail = nullptr;      // "隐藏明细项"
    platform::ui::CheckBox* ckYearSum = nullptr;         // "显示累计"
    platform::ui::CheckBox* ckShowQty = nullptr;         // "显示数量及单价"
    platform::ui::CheckBox* ckBeingTag = nullptr;        // "无发生额不显示"
    platform::ui::CheckBox* ckBeingBalanceTag = nullptr; // "余额为零不显示"
    platform::ui::CheckBox* ckDueTag = nullptr;          // "包含未登帐凭证"
    TFinGLItemBalanceSortForm* SortForm = nullptr;       // made on first use
    TFinGLItemBalanceLevelForm* LevelForm = nullptr;     // made on first use

protected:
    TFinGLItemBalanceBForm(Twin twin, QWidget* parent);

    void StampConditions(platform::ClientDataSet& where) override;
    void UpdateDrillButton() override;
    void ResetColumns() override;
    void BeginModuleParams() override;
    void EndModuleParams() override;
    void DrillDown() override { btnShowClick(); }

private:
    void BuildGrid();
    void BuildBottomPanel();
    void InstallDisplayTexts();
    void RunQuery(const GLItemCaseBatches::Periods& periods);
    void DetailObjectChosen(bool tree, const QString& text);
    void ChooseSort();
    void Reload();
    void SetDetailLevelsShown(bool shown);
    bookbase::ItemGrid Grid() const;
    bool DrillEnabled() const;
    platform::ui::GridStyle* CellStyle(int row, const platform::ui::GridColumn* column);

    QHash<quint32, platform::ui::GridStyle*> m_styles;
    bool m_firstLoadDone = false;
};

// The linked twin (F076S); see the header comment of the table.
class TFinGLItemSBalanceBForm : public TFinGLItemBalanceBForm {
    Q_OBJECT
public:
    explicit TFinGLItemSBalanceBForm(QWidget* parent = nullptr);
};
