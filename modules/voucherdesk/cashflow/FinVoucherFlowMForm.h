#pragma once
// The cash-flow assignment of a voucher that moves cash (caption "编辑",
// title " 现金流量项目：指定"): the net amount of every cash-flow account
// and currency of the voucher (upper grid, cdsFlow) is split into
// assignment rows (lower grid, cdsFlowItem, the rows of the focused cash
// account), each naming the offset line that explains the movement
// (cdsFlowToAcct, with its running totals in cdsFlowToValue), a main
// cash-flow item, optionally a supplementary item, and the amount in
// foreign and base currency.
//
// Use (the voucher data module, which makes one dialog and keeps it):
//   form->SetResultDataSets(&cdsFlow, &cdsFlowItem);          // once
//   form->ReadOnly = ...; form->RequireSchedule = option 14;
//   form->cdsFlowToAcct->SetData(offsetLines.Data());           // and cdsFlowToValue
//   form->cdsFlow->SetData(...); form->cdsFlowItem->SetData(...);
//   form->exec();   // Accepted: both result datasets replaced by the dialog's
// Read only, "确认" closes with Cancel and nothing is copied back.
//
// The user's choices arrive through the fields of cdsFlowItem (the grid
// writes them): the offset line (CollateDocIt), the main item (DacvID),
// the supplementary item (ExcursusDacvID) and the amounts (ItTotalFC,
// ItTotal). A row is checked when it is posted; a refused row stays in
// edit with the message.

#include "controls/forms/QXFrame.h"
#include "modules/voucherdesk/cashflow/FinVoucherFlowRows.h"

#include <QString>
#include <memory>

class QLabel;
class TQXBitBtn;

namespace platform {
class ClientDataSet;
namespace ui {
class Grid;
class GridColumn;
class GridStyle;
class GridView;
} // namespace ui
} // namespace platform

class TFinVoucherFlowMForm : public TQXCustomForm {
    Q_OBJECT
public:
    explicit TFinVoucherFlowMForm(QWidget* parent = nullptr);
    ~TFinVoucherFlowMForm() override;

    // ---- set by the caller before each show
    bool ReadOnly = true;
    // The supplementary item is required (finance option 14).
    bool RequireSchedule = false;
    // Once: the caller's datasets that receive cdsFlow and cdsFlowItem on OK.
    void SetResultDataSets(platform::ClientDataSet* flow, platform::ClientDataSet* flowItem);

    // ---- datasets
    platform::ClientDataSet* cdsFlow = nullptr;
    platform::ClientDataSet* cdsFlowItem = nullptr;
    platform::ClientDataSet* cdsFlowToAcct = nullptr;
    platform::ClientDataSet* cdsFlowToValue = nullptr;
    platform::ClientDataSet* cdsDacv = nullptr;
    platform::ClientDataSet* cdsEDacv = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;

    // ---- controls
    QLabel* lbTitle = nullptr;
    QLabel* lbHint = nullptr;
    platform::ui::Grid* grdFlow = nullptr;
    platform::ui::GridView* tvFlow = nullptr;
    platform::ui::GridColumn* colFlowCurrFC = nullptr;   // "原币金额"
    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    platform::ui::GridColumn* colCollate = nullptr;      // "对方科目"
    platform::ui::GridColumn* colDacv = nullptr;         // "主表项目"
    platform::ui::GridColumn* colEDacv = nullptr;        // "附表项目"
    platform::ui::GridColumn* colItemFC = nullptr;       // "原币"
    platform::ui::GridColumn* colItemTotal = nullptr;    // "本位币"
    TQXBitBtn* btnDelete = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    // ---- operations (the buttons, keys and grid events call them)
    // The focused cash row's assigned totals := the plain sums of its rows.
    void SumAssignedTotals();
    // A pending appended row with nothing chosen and no amounts is dropped,
    // any other pending row posted. false: a check refused it (the message
    // was shown, the row stays in edit).
    bool PostPendingRow();
    // A new row for the focused cash account (the down-arrow key).
    void AppendRow();
    // "删除行".
    void DeleteRow();
    // "确认": true when the dialog closed.
    bool Confirm();
    // The default amounts of the focused row: what is still unassigned on
    // the cash account and not yet used of the row's offset line, the
    // smaller of the two.
    platform::Decimal DefaultBaseAmount() const;
    platform::Decimal DefaultForeignAmount() const;
    // The wider window with the foreign-amount columns.
    static constexpr int FullWidth = 900;
    const FinVoucherFlowRows::Previous& PreviousValues() const { return m_editor->PreviousValues(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void AttachFieldEvents();
    void ShowRowsOfCashAccount();
    void GuideFocus();
    void OffsetLineChosen();
    void MainItemChosen();
    void CheckRow();
    // Adds new - previous to the running totals of the cash row and the
    // offset lines.
    void CarryTotals();
    // Takes the amounts off the focused cash row and the offset line.
    void TakeOffTotals(const FinVoucherFlowRows::Previous& amounts);
    int CashDigits() const;
    platform::Decimal CashUnassigned(const char* total, const char* assigned) const;
    platform::Decimal OffsetUnused(const char* total, const char* assigned) const;
    platform::Decimal DefaultAmount(const char* total, const char* assigned, int digits) const;
    // Recomputes the focused cash row's totals from every row of its account.
    void SumRowsOf(platform::ClientDataSet& cash);

    platform::ClientDataSet* m_resultFlow = nullptr;
    platform::ClientDataSet* m_resultFlowItem = nullptr;
    std::unique_ptr<FinVoucherFlowRows::RowEditor> m_editor;
    platform::ui::GridStyle* m_boldStyle = nullptr;
};
