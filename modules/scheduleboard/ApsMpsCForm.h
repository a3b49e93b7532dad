#pragma once
// TApsMpsCForm: the entry form of the master production schedule (caption
// "主生产计划", module AP01, 7101) on the bill entry form, over a TApsMpsDM.
// Header: plan type, date, numbering, line display mode, remark. Toolbar:
// "待下订单..." (open make-to-order lines, in the full edit mode),
// "未审计划..." (disabled) and "计划变更" (an approved schedule, full right).
// The line grid hands typed items (made in-house only), customers,
// salespersons, quantities and units to the module; the base reference's
// button links the line to an order line. On "B" (the list's edit) the
// form opens the schedule as on "O".

#include "documents/entry/BillEntryForm.h"

class QLabel;
class QTabWidget;
class TApsMpsDM;
class TQXSpeedButton;

namespace platform::ui {
class CheckBox;
class DateEdit;
class Grid;
class GridView;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TApsMpsCForm : public TBillEntryForm {
    Q_OBJECT
public:
    explicit TApsMpsCForm(QWidget* parent = nullptr);

    TApsMpsDM& DM() const;

    bool ValidateInput() override { return true; }
    void PrepareModule(bool& canShow) override;
    void UpdateState() override;
    void SetModuleParams(const QString& mode, const QString& keyName, const platform::Variant& value) override;

    // The line state's text ("0" 草稿, "N" 未执行, "Y" 已执行, "C" 已完成,
    // "A" 已撤销, others as stored).
    static QString LineStateText(const QString& state);
    void LineButtonClicked(const QString& field);

    TQXSpeedButton* sbImport = nullptr;
    TQXSpeedButton* sbUnapproved = nullptr;
    TQXSpeedButton* sbPlanChange = nullptr;
    platform::ui::LookupComboBox* edDocType = nullptr;
    platform::ui::DateEdit* edDocDate = nullptr;
    platform::ui::CheckBox* cbHandWrtten = nullptr;
    QLabel* lbNumCa = nullptr;
    platform::ui::LookupComboBox* edNumCa = nullptr;
    platform::ui::TextEdit* edDocNum = nullptr;
    platform::ui::LookupComboBox* edItShowOnly = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;
    QTabWidget* pcItems = nullptr;   // "内容" (the line grid) and "汇总" (the summary)
    platform::ui::Grid* grdItem = nullptr;
    platform::ui::GridView* tvItem = nullptr;
    platform::ui::GridView* tvSum = nullptr;

private:
    void BuildHeader(class QVBoxLayout* layout);
    void BuildLines(class QVBoxLayout* layout);
    void HookLineFields();
    void BindLists();
};
