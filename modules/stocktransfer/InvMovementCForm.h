#pragma once
// TInvMovementCForm: the entry form of the stock transfer (caption
// "存货调拨", module WHMC, object type 3503) on the stock bill form. The
// header names the source plant ("从场所") and warehouse, the document type,
// keeper, department and person in charge, date, numbering, display mode,
// price list, ledger memo with the voucher button, and remark; each line
// its destination plant ("到场所", hidden for the type "01") and warehouse
// ("到仓库", by its button). The toolbar lists the transfers of the
// warehouse ("仓库调拨") or the department ("部门调拨") and takes lines from
// transfer demand ("选择待调拨").

#include "documents/stock/StockBillForm.h"
#include "modules/stocktransfer/InvMovementDM.h"

class TQXSpeedButton;

class TInvMovementCForm : public TStockBillForm {
    Q_OBJECT
public:
    explicit TInvMovementCForm(QWidget* parent = nullptr);

    TInvMovementDM& DM() const;

    // In order: plant "没有选择场所。", warehouse "没有选择仓库。", document
    // type "没有选择凭证类型。", number "没有输入凭证编号。", date "没有输入转储日期。",
    // lines "没有输入凭证行。".
    bool ValidateInput() override;
    void PrepareModule(bool& canShow) override;
    // Numbering, the destination plant column, "选择待调拨" only while
    // editing, the voucher button.
    void UpdateState() override;
    void BuildItemColumns() override;

    // ---- commands
    // "选择待调拨": needs, in order, plant ("需要选择场所。"), warehouse
    // ("需要选择凭证仓库。"), department ("需要选择负责部门。") and person
    // ("需要选择负责人。").
    void PickTransferDemand();
    // The document type editor changed.
    void DocTypeChanged();

    TQXSpeedButton* sbListForWH = nullptr;
    TQXSpeedButton* sbListForDept = nullptr;
    TQXSpeedButton* btnSelMRP = nullptr;
    platform::ui::LookupComboBox* edDocType = nullptr;
    platform::ui::LookupComboBox* edDept = nullptr;
    platform::ui::LookupComboBox* edEmp = nullptr;
    platform::ui::LookupComboBox* edPriceList = nullptr;
    platform::ui::TextEdit* edJrnlMemo = nullptr;
    TQXSpeedButton* btnJrnlMemo = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;

protected:
    bool ReadOnlyColumn(const QString& field) const override;
    bool HiddenColumn(const QString& field) const override;
    bool ButtonColumn(const QString& field) const override;
    void LineButtonClicked(const QString& field) override;
    bool FocusEmptyHeader() override;

private:
    void BuildHeader(class QVBoxLayout* layout);
    // The destination plant column shows unless the type is "01".
    void ShowDestinationPlant();
};
