#pragma once
// TSalShipForm: the entry form of the shipping documents (the sales
// delivery, the consignment delivery), a member of the sales entry frame
// (documents/sales/SalEntryForm.h) on the engine TSalShipDM. A
// SalShipFormKind names a member's differences; the rest is one form: the
// toolbar (take-over "选择待发货" / "复制源", the customer's and the
// office's documents, line commands), the direct stock-out box, the
// progress boxes of invoicing and stock-out, the open delivery amount, the
// line columns (waiting, invoiced, returned quantities, the source
// reference) and the required fields (value and discount dates among
// them).

#include "documents/sales/SalEntryForm.h"

#include <memory>

class QCheckBox;
class TSalShipDM;

struct SalShipFormKind {
    const char* objectName;
    QString title;
    // The box "分期收款发货" (Instalment) on the header.
    bool instalment;
    // The line columns of exchanged goods and the referencing bill
    // (RefReturn, RefInvoice).
    bool exchangeColumns;
    // "批入行" (batch entry of the customer's items) after "复制源".
    bool batchEntry;
    // The invoicing box's caption while part is invoiced.
    QString partlyInvoiced;
    // The caption of the direct stock-out box.
    QString immStocksCaption;
    // The line's source set in its cells: BaseType from the kind's source
    // types (a change clears the reference), BaseRef typed
    // (TSalShipDM::BaseRefEntered); false: both display-only.
    bool baseCells;
    // The line rate in the system rate format as it is (the consignment);
    // false: the frame's rule, where a rate of exactly 1 reads as 0.
    bool plainRate = false;
    // A currency change formats the rounding editor with the other footer
    // totals; false: it keeps its format (the consignment).
    bool roundingInCurrency = true;
};

class TSalShipForm : public TSalEntryForm {
    Q_OBJECT
public:
    TSalShipForm(const SalShipFormKind& kind, QWidget* parent);
    ~TSalShipForm() override;

    TSalShipDM& DM() const;

    // The take-over buttons and the line commands only in full edit mode;
    // the progress boxes of invoicing and of stock-out ("已部分出仓" /
    // "完成出仓").
    void UpdateState() override;
    // The module's object type; the take-over buttons by the access level,
    // then the frame's set-up.
    void PrepareModule(bool& canShow) override;

    // "选择待发货" (mode 0) / "复制源" (mode 1): a customer first
    // ("请选择客户！").
    void TakeOverSources(int mode);

    TQXSpeedButton* btnWaitDoc = nullptr;
    TQXSpeedButton* btnCopy = nullptr;
    TQXSpeedButton* btnProductionIntake = nullptr;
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
    void BindMemberLines(platform::ClientDataSet& lines) override;

private:
    const SalShipFormKind& m_shipKind;
    // The source types of the BaseType cell ("ObjType", "ObjName"): none,
    // then the kind's in its pickers' order.
    std::unique_ptr<platform::ClientDataSet> cdsObjType;
    bool m_settingBase = false;
};
