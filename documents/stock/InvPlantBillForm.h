#pragma once
// TInvPlantBillForm: the entry form of the value bills of a plant, one
// form for the cost allocation (TInvCostShareCForm, "库存费用分摊") and the
// form conversion (TInvBuiltupCForm, "形态转换单"), told apart by their
// PlantBillKind, on the stock bill form. The header: plant, department,
// person in charge, reference number (and, for a conversion, its document
// type) on the left; date, numbering, display mode, ledger memo with the
// voucher button and remark on the right; the tabs "内容" and "汇总".
// "负责部门" lists the bills of the shown department. The header check runs
// before every save and approval: plant, number, date, lines, in order.
// A kind adds its own line cells and buttons (LineCells, LineButtonClicked).

#include "documents/stock/StockBillForm.h"

#include <vector>

class TInvPlantEntryDM;
class TQXSpeedButton;

struct PlantBillKind {
    int objType = 0;
    QString formName;
    QString title;
    QString dateCaption;       // "业务日期" / "转换日期"
    QString deptCaption;       // "负责部门" / "部门"
    QString dateMissing;       // "没有输入调价日期。" / "没有输入业务日期。"
    bool docType = false;      // the header has a document type editor
    std::vector<TStockBillForm::LineColumn> columns;
    std::vector<const char*> readOnly;
    std::vector<const char*> buttons;
    std::vector<const char*> quantities;
    std::vector<const char*> amounts;
};

class TInvPlantBillForm : public TStockBillForm {
    Q_OBJECT
public:
    TInvPlantBillForm(const PlantBillKind& kind, QWidget* parent);

    TInvPlantEntryDM& PlantDM() const;
    const PlantBillKind& Kind() const { return m_kind; }

    bool ValidateInput() override;
    void PrepareModule(bool& canShow) override;
    void UpdateState() override;
    // "负责部门": without a department its information "需要选择部门！".
    void ListForDepartment();

    TQXSpeedButton* sbListForDept = nullptr;
    platform::ui::LookupComboBox* edDept = nullptr;
    platform::ui::LookupComboBox* edEmp = nullptr;
    platform::ui::LookupComboBox* edDocType = nullptr;
    platform::ui::TextEdit* edRefDocNum = nullptr;
    platform::ui::TextEdit* edJrnlMemo = nullptr;
    TQXSpeedButton* btnJrnlMemo = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;

protected:
    // The end of a kind's construction: the cells' handlers (the common
    // ones and the kind's), display mode, numbering, first control.
    void FinishKind();
    bool ReadOnlyColumn(const QString& field) const override;
    bool HiddenColumn(const QString& field) const override;
    bool ButtonColumn(const QString& field) const override;
    bool FocusEmptyHeader() override;

private:
    void BuildHeader(class QVBoxLayout* layout);
    static bool Listed(const std::vector<const char*>& names, const QString& field);

    const PlantBillKind& m_kind;
};
