#pragma once
// The cash-flow assignment of one line of a voucher that moves no cash
// (caption "编辑", title " 现金流量项目：指定"): the line's amount is split
// over supplementary cash-flow items. The header shows the line (account,
// currency, amount); the grid the line's assignment rows, on which the
// line is its own offset line and no main item is set. The supplementary
// item is always required.
//
// Use (the voucher data module, which makes one dialog and keeps it):
//   form->SetResultDataSet(&cdsFlowItem);                      // once
//   form->ReadOnly = ...;
//   form->cdsFlowToAcct->SetData(offsetLines.Data());
//   form->cdsFlowItem->SetData(rows.Data());
//   form->cdsFlowToAcct->Locate("DocIt", line);
//   form->exec();   // Accepted: the result dataset replaced by cdsFlowItem
// Read only, "确认" closes with Cancel and nothing is copied back.

#include "framework/QXDialogForms.h"
#include "modules/voucherdesk/cashflow/FinVoucherFlowRows.h"

#include <QString>
#include <memory>

class QLabel;
class QLineEdit;
class TQXBitBtn;

namespace platform {
class ClientDataSet;
namespace ui {
class Grid;
class GridColumn;
class GridView;
} // namespace ui
} // namespace platform

class TFinVoucherRowFlowMForm : public TFindDialogForm {
    Q_OBJECT
public:
    explicit TFinVoucherRowFlowMForm(QWidget* parent = nullptr);
    ~TFinVoucherRowFlowMForm() override;

    bool ReadOnly = true;
    // Once: the caller's dataset that receives cdsFlowItem on OK.
    void SetResultDataSet(platform::ClientDataSet* flowItem) { m_resultFlowItem = flowItem; }

    platform::ClientDataSet* cdsFlowToAcct = nullptr;
    platform::ClientDataSet* cdsFlowItem = nullptr;
    platform::ClientDataSet* cdsDacv = nullptr;
    platform::ClientDataSet* cdsEDacv = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;

    QLabel* lbTitle = nullptr;
    QLabel* lbHint = nullptr;
    QLineEdit* edAcctCode = nullptr;
    QLineEdit* edAcctName = nullptr;
    QLineEdit* edItCur = nullptr;
    QLineEdit* edAcctTotal = nullptr;
    QLineEdit* edAcctTotalFC = nullptr;
    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    platform::ui::GridColumn* colCollate = nullptr;   // not shown
    platform::ui::GridColumn* colDacv = nullptr;      // not shown
    platform::ui::GridColumn* colEDacv = nullptr;     // "附表项目"
    platform::ui::GridColumn* colItemFC = nullptr;    // "原本"
    platform::ui::GridColumn* colItemTotal = nullptr; // "本位币"
    TQXBitBtn* btnAppend = nullptr;
    TQXBitBtn* btnDelete = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    static constexpr int DialogWidth = 568;

    // An appended row without supplementary item and without amounts is
    // dropped, any other pending row posted; false: a check refused it.
    bool PostPendingRow();
    // "添加行" and the down-arrow key: settles the pending row, then appends.
    void AppendRow();
    // "删除行".
    void DeleteRow();
    // "确认": true when the dialog closed.
    bool Confirm();
    const FinVoucherFlowRows::Previous& PreviousValues() const { return m_editor->PreviousValues(); }

private:
    void FormShow();
    void SupplementaryItemChosen();
    void CheckRow();
    // The line's running totals change by the amounts given.
    void ChangeLineTotals(const platform::Decimal& byForeign, const platform::Decimal& byBase);

    platform::ClientDataSet* m_resultFlowItem = nullptr;
    std::unique_ptr<FinVoucherFlowRows::RowEditor> m_editor;
};
