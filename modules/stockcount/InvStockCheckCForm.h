#pragma once
// TInvStockCheckCForm: the entry form of the stock count (caption
// "库存盘点单", module WHCC, object type 3504) on the stock bill form. The
// header names the plant and warehouse counted ("盘点场所", "仓库"; the
// warehouse is fixed once the count has lines), keeper, person in charge,
// department and reference number, date, numbering, display mode, ledger
// memo with the voucher button, and remark. The toolbar lists the counts of
// the warehouse ("仓库盘点") or of the department ("部门盘点") and takes the
// items due for counting ("选择待盘点"). The line cells of the book and
// counted quantities and of the pack rate go to the module's handlers; the
// differences are read only.

#include "documents/stock/StockBillForm.h"
#include "modules/stockcount/InvStockCheckDM.h"

class TQXSpeedButton;

class TInvStockCheckCForm : public TStockBillForm {
    Q_OBJECT
public:
    explicit TInvStockCheckCForm(QWidget* parent = nullptr);

    TInvStockCheckDM& DM() const;

    // In order: plant "没有选择场所。", warehouse "没有选择仓库。", number
    // "没有输入凭证编号。", date "没有输入业务日期。", lines "需要选择待盘点的存货。".
    bool ValidateInput() override;
    // Object type 3504, "选择待盘点" by the access level, the base set-up,
    // the number formats.
    void PrepareModule(bool& canShow) override;
    // Numbering, "选择待盘点" only while editing, the warehouse fixed while
    // the count has lines, the voucher button.
    void UpdateState() override;

    // ---- commands
    // "选择待盘点": needs a plant ("请选择盘点场所！") and a warehouse
    // ("请选择盘点仓库！").
    void PickCountItems();

    TQXSpeedButton* sbListForWH = nullptr;
    TQXSpeedButton* sbListForDept = nullptr;
    TQXSpeedButton* btnSelDlvPart = nullptr;
    platform::ui::LookupComboBox* edDept = nullptr;
    platform::ui::LookupComboBox* edEmp = nullptr;
    platform::ui::TextEdit* edRefDocNum = nullptr;
    platform::ui::TextEdit* edJrnlMemo = nullptr;
    TQXSpeedButton* btnJrnlMemo = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;

protected:
    bool ReadOnlyColumn(const QString& field) const override;
    bool HiddenColumn(const QString& field) const override;
    bool FocusEmptyHeader() override;
    std::vector<std::pair<const char*, CellHandler>> LineCells() override;

private:
    void BuildHeader(class QVBoxLayout* layout);
};
