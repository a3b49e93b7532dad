#pragma once
// TInvOutMForm: the entry form of the other stock issue (caption
// "内部出库单", module WHOI), on the bill entry form. It owns a TInvOutDM and
// shows its bill: a header of two columns (plant, warehouse, document type,
// keeper, department and handler on the left; date, numbering, display
// mode, the zero-cost and accounted-cost boxes, remark and ledger memo on
// the right) with a spacer between them, and the tabs "内容" (the line
// grid) and "汇总" (the line summary).
//
// The header editors and grid cells hand what the user enters to the data
// module's handlers (plant, warehouse, department, numbering, date, item
// code, quantities, units, properties, factors, price and amount); a
// handler's refusal keeps the cell's text and shows the handler's message.
// The check boxes "零成本出库" and "按核算成本出库" exclude each other and hide
// the price and amount columns while either is checked; they are shown
// only while automatic posting is on (StopAutoPost false) and the set costs
// by CostCalCase "A".

#include "documents/BillEntryForm.h"

class QLabel;
class QTabWidget;
class TInvOutDM;
class TQXSpeedButton;

namespace platform::ui {
class CheckBox;
class DateEdit;
class Grid;
class GridColumn;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TInvOutMForm : public TBillEntryForm {
    Q_OBJECT
public:
    explicit TInvOutMForm(QWidget* parent = nullptr);
    ~TInvOutMForm() override;

    TInvOutDM& DM() const;

    // The header check before a save, in this order: plant, warehouse,
    // document type, number, date (all but the plant trimmed). A failure
    // focuses the editor, shows its information and answers false.
    bool ValidateInput() override;
    // The object type 3521, the base set-up, then the number formats of the
    // quantity and amount columns.
    void PrepareModule(bool& canShow) override;
    // Price and amount columns, numbering editors and the voucher button
    // follow the bill.
    void UpdateState() override;
    // The line layout, then the summary grid shows the same columns.
    void BuildItemColumns() override;

    // ---- reactions, public for the toolbar and the tests
    // "仓库出库": the bills of the header's plant and the shown warehouse.
    void ListForWarehouse();
    // "部门出库": the bills of the shown department.
    void ListForDepartment();
    // The ledger memo from the shown document type and department (a draft
    // being edited only; see the memo rule in the source).
    void ApplyMemoRule();
    // A click on "手工编号".
    void HandNumberClicked();
    // A click on one of the two cost boxes (the other one is cleared).
    void CostTagClicked(platform::ui::CheckBox* box);
    // The line display mode (the layout of the line grid, a row of the
    // module's cdsItShow): the selector shows it and the columns follow.
    void SetLineDisplayMode(int mode);
    // The form became the active window: the header moves to its left edge.
    void Activated();
    // The line grid's focused row changed: a row that is no line (ItNum not
    // positive) gives the focus back to the line focused before; a line
    // with a number but no item code focuses the item code column.
    void LineFocused();
    // The check boxes are shown (StopAutoPost false, CostCalCase "A").
    bool CostTagsShown() const { return m_costTagsShown; }

    // ---- controls
    TQXSpeedButton* sbListForWH = nullptr;
    TQXSpeedButton* sbListForDept = nullptr;
    TQXSpeedButton* btnPartPrice = nullptr;
    TQXSpeedButton* btnCopy = nullptr;
    QWidget* plHeader = nullptr;
    QWidget* plLeft = nullptr;
    QWidget* plSpacer = nullptr;
    QWidget* plRight = nullptr;
    platform::ui::LookupComboBox* edFTCode = nullptr;
    platform::ui::LookupComboBox* edWH = nullptr;
    platform::ui::LookupComboBox* edDocType = nullptr;
    platform::ui::LookupComboBox* edCustos = nullptr;
    platform::ui::LookupComboBox* edDept = nullptr;
    platform::ui::LookupComboBox* edLinkMan = nullptr;
    platform::ui::TextEdit* edJrnlMemo = nullptr;
    TQXSpeedButton* btnJrnlMemo = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;
    QLabel* lbRemark = nullptr;
    platform::ui::DateEdit* edDocDate = nullptr;
    QLabel* lbNumCa = nullptr;
    platform::ui::LookupComboBox* edNumCa = nullptr;
    platform::ui::TextEdit* edDocNum = nullptr;
    platform::ui::CheckBox* cbHandWrtten = nullptr;
    platform::ui::LookupComboBox* edPriceList = nullptr;
    platform::ui::LookupComboBox* edItShowOnly = nullptr;
    platform::ui::CheckBox* ckFreeTag = nullptr;
    platform::ui::CheckBox* ckFactCostTag = nullptr;
    QTabWidget* pcItems = nullptr;
    platform::ui::Grid* grdItem = nullptr;
    platform::ui::GridView* tvItem = nullptr;
    QLabel* lbFiller = nullptr;
    platform::ui::Grid* grdSum = nullptr;
    platform::ui::GridView* tvSum = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbar(class QVBoxLayout* layout);
    void BuildHeader(class QVBoxLayout* layout);
    void BuildLines(class QVBoxLayout* layout);
    void CreateLineColumns(platform::ui::GridView* view, bool editable);
    void BindLists();
    // The grid cells' handlers on the line fields (again whenever cdsItem
    // opens, since its fields are made anew).
    void HookLineFields();
    // Runs a handler of the data module with a typed value: a refusal
    // raises its text, so the cell keeps the text and shows it.
    void RunHandler(const std::function<void(platform::Variant&, QString&, bool&)>& handler, const QString& text);
    void UpdatePriceColumns();
    // The summary grid's columns as the line grid's (shown, captions).
    void MirrorSumColumns();
    void UpdateNumbering();
    // Line grid height: whole rows, the rest to lbFiller.
    void FitGridRows();
    // Entering the line grid: the first empty of plant, warehouse, number, date.
    bool FocusEmptyHeader();
    // Moves edRemark just above edJrnlMemo, at its height (the cost boxes
    // are shown), or gives it the two rows (they are hidden).
    void PlaceRemark();

    bool m_costTagsShown = false;
    bool m_tagClicking = false;
    bool m_dateWriting = false;
    bool m_lineFocusing = false;
    int m_lineRecNo = 0;   // the line focused last (its record number)
};
