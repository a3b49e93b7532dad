#pragma once
// TProdBillMForm: the entry form of the production bills, one engine for
// the issue to production (TLineUseMForm, "生产领料单"), the return from
// production (TLineReturnMForm, "生产退料单") and, as its base, the
// finished-goods receipt (TProductIntoMForm, "产品入库单"), told apart by
// their ProductionKind, on the shared stock bill form. The header: plant,
// warehouse, keeper, production department, its person in charge and the
// reference number on the left; date, numbering, display mode, the product
// (code with its picker, description, quantity produced and unit), the two
// cost boxes, remark and ledger memo on the right. The lines add the quota
// "定额" (DEQty): a typed quota recomputes the line's quantity.
//
// The cost boxes ("零成本出库" and the kind's cost box) exclude each other
// and hide the price and amount columns while either is checked; they are
// shown only while automatic posting is on (StopAutoPost false) and the set
// costs by CostCalCase "A". The ledger memo follows the department and the
// product: "<department>领料 - <product>" (return: 退料).

#include "documents/stock/ProdBillDM.h"
#include "documents/stock/StockBillForm.h"

class QLabel;
class TQXSpeedButton;

namespace platform::ui {
class ButtonEdit;
class CheckBox;
class LookupComboBox;
class NumberEdit;
class TextEdit;
} // namespace platform::ui

class TProdBillMForm : public TStockBillForm {
    Q_OBJECT
public:
    // extraColumns: line columns a member adds after the item's own.
    TProdBillMForm(const ProductionKind& kind, QWidget* parent,
                   const std::vector<LineColumn>& extraColumns = {});

    TProdBillDM& DM() const;
    const ProductionKind& Kind() const { return m_kind; }

    // The header check before a save: plant, warehouse, (department), number,
    // date. A failure focuses the editor, shows its information and answers
    // false.
    bool ValidateInput() override;
    void PrepareModule(bool& canShow) override;
    void UpdateState() override;

    // "部门出库"/"部门入库": the bills of the shown department.
    void ListForDepartment();
    // The product picker button.
    void PickProduct();
    // The ledger memo from the department and the product (an editable
    // draft only).
    void UpdateJournalMemo();
    // A click on one of the two cost boxes (the other one is cleared).
    void CostTagClicked(platform::ui::CheckBox* box);
    bool CostTagsShown() const { return m_costTagsShown; }
    // The line state's text ("0" 草稿, "N" 未执行, "Y" 已执行, "C" 已完成,
    // "A" 已撤销, others as stored), shown by the kinds that name them.
    static QString LineStateText(const QString& state);

    // ---- controls
    QHBoxLayout* toolbarRow = nullptr;
    TQXSpeedButton* sbListForWH = nullptr;
    TQXSpeedButton* sbListForDept = nullptr;
    platform::ui::LookupComboBox* edDept = nullptr;
    platform::ui::LookupComboBox* edLinkMan = nullptr;
    platform::ui::TextEdit* edPONum = nullptr;
    platform::ui::ButtonEdit* edPartCode = nullptr;
    platform::ui::TextEdit* edDocPartDesc = nullptr;
    platform::ui::TextEdit* edDocQty = nullptr;
    platform::ui::TextEdit* edUMName = nullptr;
    platform::ui::TextEdit* edJrnlMemo = nullptr;
    TQXSpeedButton* btnJrnlMemo = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;
    platform::ui::LookupComboBox* edPriceList = nullptr;
    platform::ui::CheckBox* ckFreeTag = nullptr;
    platform::ui::CheckBox* ckCostTag = nullptr;

protected:
    // A toolbar button a member adds after the bill's own.
    TQXSpeedButton* AddToolButton(const char* name, const QString& caption);
    bool ReadOnlyColumn(const QString& field) const override;
    bool HiddenColumn(const QString& field) const override;
    bool FocusEmptyHeader() override;
    // The line grid's quota cell: QuotaEntered.
    void HookQuota();

private:
    void BuildHeader(QVBoxLayout* layout);
    void UpdatePriceColumns();

    const ProductionKind& m_kind;
    bool m_costTagsShown = false;
    bool m_tagClicking = false;
    bool m_quotaWriting = false;
};
