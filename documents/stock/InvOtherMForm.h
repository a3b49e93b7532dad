#pragma once
// TInvOtherMForm: the entry form of the other stock bills, one engine for
// the other stock issue (TInvOutMForm, "内部出库单", WHOI) and the other
// stock receipt (TInvIntoMForm, "其他入库单", WHII), told apart by their
// OtherStockKind, on the bill entry form. It owns the kind's module and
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
// The check boxes "零成本出库" and "按核算成本出库" (the receipt has only
// "零成本入库") exclude each other and hide the price and amount columns
// while either is checked; they are shown only while automatic posting is
// on (StopAutoPost false) and the set costs by CostCalCase "A".

#include "documents/stock/InvOtherDM.h"
#include "documents/stock/StockBillForm.h"

class QLabel;
class QTabWidget;
class TQXSpeedButton;

namespace platform::ui {
class CheckBox;
class DateEdit;
class Grid;
class GridColumn;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TInvOtherMForm : public TStockBillForm {
    Q_OBJECT
public:
    TInvOtherMForm(const OtherStockKind& kind, QWidget* parent);

    TInvOtherDM& DM() const;
    const OtherStockKind& Kind() const { return m_kind; }

    // The header check before a save, in this order: plant, warehouse,
    // document type, number, date (all but the plant trimmed). A failure
    // focuses the editor, shows its information and answers false.
    bool ValidateInput() override;
    // The kind's object type, the base set-up, then the number formats of the
    // quantity and amount columns.
    void PrepareModule(bool& canShow) override;
    // Price and amount columns, numbering editors and the voucher button
    // follow the bill.
    void UpdateState() override;
    // ---- reactions, public for the toolbar and the tests
    // "部门出库"/"部门入库": the bills of the shown department.
    void ListForDepartment();
    // The ledger memo from the shown document type and department (a draft
    // being edited only; see the memo rule in the source).
    void ApplyMemoRule();
    // A click on one of the two cost boxes (the other one is cleared).
    void CostTagClicked(platform::ui::CheckBox* box);
    // The check boxes are shown (StopAutoPost false, CostCalCase "A").
    bool CostTagsShown() const { return m_costTagsShown; }

    // ---- controls
    TQXSpeedButton* sbListForWH = nullptr;
    TQXSpeedButton* sbListForDept = nullptr;
    TQXSpeedButton* btnPartPrice = nullptr;
    TQXSpeedButton* btnCopy = nullptr;
    platform::ui::LookupComboBox* edDocType = nullptr;
    platform::ui::LookupComboBox* edDept = nullptr;
    platform::ui::LookupComboBox* edLinkMan = nullptr;
    platform::ui::TextEdit* edJrnlMemo = nullptr;
    TQXSpeedButton* btnJrnlMemo = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;
    QLabel* lbRemark = nullptr;
    platform::ui::LookupComboBox* edPriceList = nullptr;
    platform::ui::CheckBox* ckFreeTag = nullptr;
    platform::ui::CheckBox* ckFactCostTag = nullptr;

protected:
    bool ReadOnlyColumn(const QString& field) const override;
    bool HiddenColumn(const QString& field) const override;
    // Entering the line grid: the first empty of plant, warehouse, number, date.
    bool FocusEmptyHeader() override;

private:
    void BuildHeader(class QVBoxLayout* layout);
    void UpdatePriceColumns();
    // Moves edRemark just above edJrnlMemo, at its height (the cost boxes
    // are shown), or gives it the two rows (they are hidden).
    void PlaceRemark();

    const OtherStockKind& m_kind;
    bool m_costTagsShown = false;
    bool m_tagClicking = false;
};
