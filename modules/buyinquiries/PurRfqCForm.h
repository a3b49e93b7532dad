#pragma once
// TPurRfqCForm: the entry form of the request for quotation ("询价 / 供应商
// 报价", module PUQC, object type 3305), a member of the purchase entry
// frame (documents/purchase/PurEntryForm.h). It creates its data module
// TPurRfqDM and adds the request's own: the toolbar ("导入需求", the
// supplier's and the department's requests, the line commands), the
// validity "有效日期" (header) and "生效日期" with "更新货源清单" (page
// "后勤"), the delivery days column and its header check (no value or tax
// date; the validity after the pay-to address).

#include "documents/purchase/PurEntryForm.h"

class TPurRfqDM;

class TPurRfqCForm : public TPurEntryForm {
    Q_OBJECT
public:
    explicit TPurRfqCForm(QWidget* parent = nullptr);

    TPurRfqDM& DM() const;

    // "导入需求" and the line buttons only in full edit mode.
    void UpdateState() override;
    // The access level of 3305: "导入需求" for full and draft access; then
    // the frame's set-up.
    void PrepareModule(bool& canShow) override;

    // "导入需求": a plant ("请选择场所！"), a supplier ("请选择供应商！"), then
    // the module's import.
    void ImportDemand();

    TQXSpeedButton* btnInpourDemand = nullptr;
    platform::ui::DateEdit* edValidFrom = nullptr;
    platform::ui::DateEdit* edValidTo = nullptr;
    platform::ui::CheckBox* ckToSource = nullptr;

protected:
    void AddToolButtons() override;
    std::vector<LineColumn> LineColumns() const override;
    std::vector<RequiredField> RequiredFields() override;
    void BuildMemberControls() override;
    void BindMemberLines(platform::ClientDataSet& lines) override;
    QString DateCaption() const override { return QStringLiteral("询价日期"); }
    bool ShowsDirector() const override { return true; }
};
