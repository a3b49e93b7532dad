#pragma once
// TFinVoucherBForm ("会计分录序时簿", object type 2171): the GL journal. A
// browse form over QX_FINDocVoucherListCurt, one grid row per voucher line
// (the header columns repeated on each), in voucher order. From the top:
// the toolbar (voucher buttons, refresh and the four arrows), the search
// panel (quick search, number search, top count, the status filter
// drop-down and the date-range frame "记账日期"), the grid with its footer
// sums, and the pop-up menu of the grid.
//
// Sources: FinVoucherBForm.cpp (construction, load, filters, searches,
// drawing, button/menu/shell-action states, ReloadKeepRow),
// FinVoucherBBatch.cpp (the batch approval, check and cashier commands),
// FinVoucherBPost.cpp (posting and unposting of the current period).
//
// Loads are voucher-wise: the condition picks lines, the base's IN-list
// over "#INFROMPROVIDER#" keyed by DocEntry brings every line of each
// voucher that has a matching line. After a load the repeated header
// columns are cleared on all but the first line of a voucher (in the
// client list only) and DocID numbers the vouchers 1, 2, ... in list
// order; the row colours alternate by DocID.

#include "framework/QXBrowseForm.h"

#include <QString>
#include <functional>

class QAction;
class QButtonGroup;
class TDefAccessoriesForm;
class TFinReVoucherNumForm;
class TFinVoucherFlowMForm;
class TFinVoucherRowFlowMForm;
class QDialog;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTimer;
class QWidget;
class TDateifFrame;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class Grid;
class GridColumn;
class GridStyle;
class GridView;
class PopupEdit;
} // namespace platform::ui

class TFinVoucherBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    explicit TFinVoucherBForm(QWidget* parent = nullptr);
    ~TFinVoucherBForm() override;

    // ---- operations of the bases
    void PrepareModule(bool& canShow) override;
    // Reads the approver rule and the finance options, then reloads an open
    // list keeping its row (once skipped after a source document opened).
    void ShowModule(bool& canShow) override;
    void UpdateState() override;
    // Clears the repeated header columns, numbers the vouchers (DocID),
    // goes back to the row held before and updates the states.
    void AfterLoadData() override;
    void UpdateShellActions() override;
    // The base's column rules, then ItDesc captioned as the account's
    // description (not the item's).
    void ApplyColumnLayout() override;
    // The fixed condition (date range, AccountingLimit, status filters),
    // then the base's voucher-wise load. A bad date range throws the
    // frame's message before anything is loaded.
    void LoadData(bool reload) override;
    // Opens the focused line's voucher (mode "B"); raises without the
    // right to see vouchers of its type.
    void ShowVoucher() override;

    // Reopens the list with its command text and finds the focused RowID
    // again, else the same row number, else the last row. The grid, the
    // scroll handling and the wait come back also when the reopen fails.
    void ReloadKeepRow();
    // The checked first/second buttons' captions joined with ";" (approval,
    // check, posting, cashier), or "全部".
    void ShowStatusFilterText();

    // ---- the filter texts (static, for the load and for tests)
    enum FilterGroup { fgApprove = 0, fgCheck = 1, fgCashier = 2, fgPost = 3 };
    // choice 0 first button, 1 second, 2 "全部" (no text).
    static QString StatusFilterText(FilterGroup group, int choice);
    // The quick condition of a typed search text (empty for an empty text).
    // A text with "%" or "_" matches the contained fields literally: the
    // vouchers literalEntries (LiteralMatches) stand for those tests.
    static QString QuickSearchCondition(const QString& text, const QList<int>& literalEntries = {});
    // The vouchers with a line whose description, explanations or status
    // text contain a text with "%" or "_" literally; empty for other texts.
    QList<int> LiteralMatches(const QString& text);
    // The quick condition of a typed voucher number (empty for an empty text).
    static QString NumberSearchCondition(const QString& text);

    // ---- journal state
    int VoucherLevel = 0;             // CheckRight(2101)
    bool RatifierLimit = false;       // the approver may not be the maker
    QString FinOptions;               // BooleanStr of CDS_FinOption
    // Finance option n (1-based) is on.
    bool FinOption(int n) const;
    QString AccountingLimit;          // shell variable of the last load
    bool SkipNextShowReload = false;  // set when a source document opened

    // ---- selection helpers for the commands
    // The dataset rows (0-based) of the selected grid rows, in view order.
    QList<int> SelectedDataRows() const;
    bool HasRows() const;
    // Runs a command of an event; its error goes to the error dialog.
    void Guarded(const std::function<void()>& action);
    // Runs work in one server transaction under the wait: committed when it
    // passes; on a failure rolled back and failurePrefix + the error shown
    // in the error dialog (false).
    bool InServerTransaction(const std::function<void()>& work, const QString& failurePrefix);

    // ---- batch commands (FinVoucherBBatch.cpp)
    void menBApproveClick();
    void menBUnApproveClick();
    void menPFHClick();
    void menFPFHClick();
    void menBCashierClick();
    void menBUnCashierClick();

    // ---- posting and unposting (FinVoucherBPost.cpp)
    void menDugClick();
    void menUnDugClick();

    // ---- journal commands (FinVoucherBCommands.cpp, FinVoucherBCashFlow.cpp)
    // The focused voucher through its module ("FAVC" for new, copy and
    // reverse), its source document, the deletion of the selected drafts,
    // printing the listed vouchers, the attachments, the cash-flow
    // assignment and the renumbering of a period.
    void btnShowClick();
    void grdDataCellDblClick();
    void btnEditClick();
    void menModifyDocClick();
    void btnApproveClick();
    void menApproveClick();
    void menUnApproveClick();
    void btnCheckClick();
    void menFHClick();
    void menHFHClick();
    void btnCashierClick();
    void menCashierClick();
    void menNewDocClick();
    void menCopyDocClick();
    void menRedocClick();
    void btnRefDocClick();
    void menDeleteDocClick();
    void btnDocPrintClick();
    void Accessories() override;
    void menFloweClick();
    // Rebuilds cdsFlow, cdsFlowToAcct and cdsFlowItem from cdsItem (the
    // voucher module's rules), keeping the line position.
    void PrepareCashFlow();
    void btnRenoClick();
    void menRenoClick();
    // The renumbering batch of the dialog's choice: cmDocNum or cmDocDate
    // with @PeriodID filled in.
    QString RenumberBatch(bool byNumber, int periodID) const;
    QString cmDocNum;
    QString cmDocDate;
    // The buttons, datasets and connections of these commands (called by
    // the constructor) and the states of the buttons (by UpdateState).
    void BuildJournalCommands();
    void UpdateJournalCommandStates();
    TQXSpeedButton* btnDocPrint = nullptr;      // "批量打印"
    TQXSpeedButton* btnReno = nullptr;          // "凭证整理"
    platform::ClientDataSet* cdsPrintData = nullptr;   // QX_FINDocVoucherListCurt
    platform::ClientDataSet* cdsEntry = nullptr;       // QX_FINDocVoucher
    platform::ClientDataSet* cdsItem = nullptr;        // QX_FINDocVoucherIt
    platform::ClientDataSet* cdsFlow = nullptr;        // QX_FINDocVoucherFlow
    platform::ClientDataSet* cdsFlowItem = nullptr;    // QX_FINDocVoucherFlowItem
    platform::ClientDataSet* cdsFlowToAcct = nullptr;  // the counter-account lines (local)
    TFinVoucherFlowMForm* FlowForm = nullptr;          // made once, owned by the journal
    TFinVoucherRowFlowMForm* RowFlowForm = nullptr;
    // Stand-ins for the modal runs (tests); empty: exec().
    std::function<int(TFinVoucherFlowMForm&)> RunFlowDialog;
    std::function<int(TFinVoucherRowFlowMForm&)> RunRowFlowDialog;
    std::function<int(TFinReVoucherNumForm&)> RunRenumberDialog;
    std::function<void(TDefAccessoriesForm&)> RunAccessoriesDialog;
    // ---- import and export (FinVoucherBExchange.cpp)
    // "导入凭证" (level 1 or 2): the import dialog, made once and kept,
    // over the journal's grid; the list reloads after an import.
    void btnImportDocClick();
    // "导出凭证": the export dialog.
    void btnExportClick();
    // The hidden "引入或引出记帐凭证" button and entry: the settings
    // dialog; its answer is not used.
    void btnImportClick();
    // Runs a dialog of these commands modally (tests replace it).
    static std::function<int(QDialog& dialog)> RunExchangeDialog;
    TQXSpeedButton* btnImportDoc = nullptr;   // "导入凭证"
    TQXSpeedButton* btnExport = nullptr;      // "导出凭证"
    QAction* menImport = nullptr;             // "引入或引出记帐凭证(&I)", hidden
    class TDefVoucherImportForm* ImportForm = nullptr;

    // ---- event handlers
    void edTopPropertiesValidate();
    void edValuePropertiesValidate();
    void edNumPropertiesValidate();
    void rbApproveNClick();
    void btnRefreshClick();
    void cdsDataAfterScroll();
    void TimerTimer();
    void pmDataPopup();
    void menSelectClick();
    void menUnSelectClick();

    // ---- display (static rules, also for tests)
    // "√" for "TRUE" (any case) or "Y" on a first line, else empty.
    static QString FlagText(const platform::Variant& value, int itNum);

    // ---- widgets
    QWidget* pnlTool = nullptr;
    QWidget* pnlSearch = nullptr;
    TQXSpeedButton* btnShow = nullptr;        // "查阅凭证"
    TQXSpeedButton* btnRefDoc = nullptr;      // "原始凭证"
    TQXSpeedButton* btnEdit = nullptr;        // "修改"
    TQXSpeedButton* btnApprove = nullptr;     // "审核"
    TQXSpeedButton* btnUnApprove = nullptr;   // "反审核"
    TQXSpeedButton* btnCheck = nullptr;       // "复核"
    TQXSpeedButton* btnUnCheck = nullptr;     // "反复核"
    TQXSpeedButton* btnCashier = nullptr;     // "出纳签字"
    TQXSpeedButton* btnImport = nullptr;      // import/export settings (never shown)
    TQXSpeedButton* btnRefresh = nullptr;     // "刷新"
    TQXSpeedButton* sbFrist = nullptr;
    TQXSpeedButton* sbPrior = nullptr;
    TQXSpeedButton* sbNext = nullptr;
    TQXSpeedButton* sbLast = nullptr;
    QLineEdit* edValue = nullptr;             // quick search
    QLineEdit* edNum = nullptr;               // voucher number (digits)
    QLineEdit* edTop = nullptr;               // top count
    platform::ui::PopupEdit* edCheck = nullptr;   // status filter drop-down
    QWidget* pnlCheck = nullptr;              // the four radio groups
    // [group][button]: 0 first, 1 second, 2 "全部".
    QRadioButton* rbStatus[4][3] = {};
    TDateifFrame* DateFrame = nullptr;
    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* cxgData = nullptr;
    QTimer* Timer = nullptr;

    QMenu* pmData = nullptr;
    QAction* menApprove = nullptr;      // "审核凭证(&L)"
    QAction* menUnApprove = nullptr;    // "反审核凭证(&T)"
    QAction* menFH = nullptr;           // "复核凭证"
    QAction* menHFH = nullptr;          // "反复核凭证"
    QAction* menCashier = nullptr;      // "出纳签字(&Q)"
    QAction* menModifyDoc = nullptr;    // "修改凭证(&E)"
    QAction* menNewDoc = nullptr;       // "新增凭证(&N)"
    QAction* menCopyDoc = nullptr;      // "复制到新凭证(&R)"
    QAction* menDeleteDoc = nullptr;    // "删除选中的凭证(&D)"
    QAction* menBApprove = nullptr;     // "成批审核(&K)"
    QAction* menBUnApprove = nullptr;   // "成批反审核(&H)"
    QAction* menPFH = nullptr;          // "成批复核"
    QAction* menFPFH = nullptr;         // "成批反复核"
    QAction* menBCashier = nullptr;     // "成批出纳签字(&B)"
    QAction* menBUnCashier = nullptr;   // "成批反出纳签字(&V)"
    QAction* menDug = nullptr;          // "登帐选中的当期凭证(&G)"
    QAction* menUnDug = nullptr;        // "反登帐选中的当期凭证(&U)"
    QAction* menCashFlow = nullptr;     // "指定现金流量(&X)"
    QAction* menRedoc = nullptr;        // "冲销凭证(&E)"
    QAction* menArrange = nullptr;      // "凭证整理(&Z)"
    QAction* menUnSelect = nullptr;     // "撤销选择(&C)"
    QAction* menSelect = nullptr;       // "选择全部(&A)"

    // ---- datasets
    platform::ClientDataSet* cdsData = nullptr;     // QX_FINDocVoucherListCurt
    platform::ClientDataSet* cdsWhere = nullptr;    // BeginDate, EndDate of the last load
    platform::ClientDataSet* cdsResult = nullptr;   // QX_FinGLVoucherPost

private:
    void BuildToolbar();
    void ReadJournalOptions();
    void ShowTopCount();
    // The checked button of a group (2 when none).
    int StatusChoice(FilterGroup group) const;
    void BuildSearchPanel();
    void BuildGrid();
    void BuildMenu();
    // import and export: the buttons, the entry and their states.
    void BuildExchangeCommands();
    void UpdateExchangeState();
    platform::ui::GridStyle* RowStyle(int row) const;

    bool m_reloading = false;
    int m_keepRecNo = 0;
    platform::ui::GridStyle* m_unpostedOdd = nullptr;
    platform::ui::GridStyle* m_unpostedEven = nullptr;
    platform::ui::GridStyle* m_postedEven = nullptr;
};
