#pragma once
// TSalReturnCForm: the entry form of the sales return ("销售退货", module
// SPTC, object type 8104), a member of the sales entry frame
// (documents/sales/SalEntryForm.h). It creates its data module
// TSalReturnDM and adds the return's own: the toolbar (take-over
// "选择待退货" / "复制源", the customer's and the office's returns, batch
// input, batch price, line commands), the return reason, the direct
// stock-in, the progress boxes of crediting and stock-in, the open amount,
// its line columns (return, credit and exchange quantities) and its
// required fields (value and tax dates among them).
//
// The customer's balance (edCDocBalance) is read only: its validation
// would be the document total's and rewrite discount and total.

#include "documents/sales/SalEntryForm.h"

class QCheckBox;
class TSalReturnDM;

class TSalReturnCForm : public TSalEntryForm {
    Q_OBJECT
public:
    explicit TSalReturnCForm(QWidget* parent = nullptr);

    TSalReturnDM& DM() const;

    void UpdateState() override;
    // The take-over buttons by the access level, then the frame's set-up.
    void PrepareModule(bool& canShow) override;

    void TakeOverSources(bool copyMode);

    TQXSpeedButton* btnWaitDoc = nullptr;
    TQXSpeedButton* btnCopy = nullptr;
    platform::ui::TextEdit* edCauseDesc = nullptr;
    platform::ui::CheckBox* ckImmStocks = nullptr;
    QCheckBox* ckWHOpening = nullptr;
    QCheckBox* ckOpening = nullptr;
    platform::ui::CurrencyEdit* edOpenDlvBalance = nullptr;

protected:
    void AddToolButtons() override;
    std::vector<LineColumn> LineColumns() const override;
    std::vector<RequiredField> RequiredFields() override;
    void BuildMemberControls() override;
    QString DateCaption() const override { return QStringLiteral("退货日期"); }
};
