#pragma once
// TSalDeliveryCForm: the entry form of the sales delivery ("销售发货",
// module SPDC, object type 8102), a member of the sales entry frame
// (documents/sales/SalEntryForm.h). It creates its data module
// TSalDeliveryDM and adds the delivery's own: the toolbar (take-over
// "选择待发货" / "复制源", the customer's and the office's deliveries, line
// commands), the direct stock-out box, the instalment box, the progress
// boxes of invoicing and stock-out, the open delivery amount, its line
// columns (waiting, invoiced, returned and exchanged quantities, the source
// reference) and its required fields (value and discount dates among
// them).

#include "documents/sales/SalEntryForm.h"

class QCheckBox;
class TSalDeliveryDM;

class TSalDeliveryCForm : public TSalEntryForm {
    Q_OBJECT
public:
    explicit TSalDeliveryCForm(QWidget* parent = nullptr);

    TSalDeliveryDM& DM() const;

    // The take-over buttons and the line commands only in full edit mode;
    // the progress boxes "部分开票"/"完成开票" and "已部分出仓"/"完成出仓".
    void UpdateState() override;
    // Object type 8102; the take-over buttons by the access level, then the
    // frame's set-up.
    void PrepareModule(bool& canShow) override;

    // "选择待发货" (mode 0) / "复制源" (mode 1): a customer first
    // ("请选择客户！").
    void TakeOverSources(int mode);

    TQXSpeedButton* btnWaitDoc = nullptr;
    TQXSpeedButton* btnCopy = nullptr;
    platform::ui::TextEdit* edReceiptNum = nullptr;
    platform::ui::TextEdit* edCauseDesc = nullptr;
    platform::ui::CheckBox* ckImmStocks = nullptr;
    platform::ui::CheckBox* ckInstalment = nullptr;
    QCheckBox* ckWHOpening = nullptr;
    QCheckBox* ckInvoStatus = nullptr;
    platform::ui::CurrencyEdit* edOpenDlvBalance = nullptr;

protected:
    void AddToolButtons() override;
    std::vector<LineColumn> LineColumns() const override;
    std::vector<RequiredField> RequiredFields() override;
    void BuildMemberControls() override;
    QString DateCaption() const override { return QStringLiteral("发货日期"); }
};
