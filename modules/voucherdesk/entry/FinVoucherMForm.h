#pragma once
// TFinVoucherMForm ("记账凭证", module FAVC): the single-voucher entry form
// of the general ledger on the bill entry form, over the voucher data
// module TFinVoucherDM. From the top: the module toolbar, two side panels
// that centre the central frame, and in the central frame the header, the
// line grid with the auxiliary panel of the focused line on its right and
// the signature bar under it.
//
// Sources: FinVoucherMForm.cpp (construction, layout, line grid, auxiliary
// panel, display rules), FinVoucherMKeys.cpp (grid focus and keyboard),
// FinVoucherMCommands.cpp (toolbar, header and panel commands, module
// parameters, printing), FinVoucherMSave.cpp (check before saving, save,
// approval, shell actions).
//
// The form's edit mode (emBrowse 1, emEdit 2, emInsert 3) and the
// writability of edDocDate tell whether the voucher may be changed; edit
// mode 3 is the sign that it is being edited.

#include "modules/voucherdesk/entry/VoucherEntryFrame.h"

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class TFinVoucherDM;
class TQXSpeedButton;

// commands and save
class TDocFindForm;
class TFinAccountingEntryMForm;

namespace platform {
class ClientDataSet;
} // namespace platform
namespace platform::ui {
class CheckBox;
class CurrencyEdit;
class DateEdit;
class GridColumn;
class GridStyle;
class TextEdit;
} // namespace platform::ui

class TFinVoucherMForm : public TVoucherEntryFrame {
    Q_OBJECT
public:
    explicit TFinVoucherMForm(QWidget* parent = nullptr);
    ~TFinVoucherMForm() override;

    TFinVoucherDM& VoucherDM() const;

    // ---- operations of the form base, in slot order
    void UpdateState() override;
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    void ShowModule(bool& canShow) override;
    void Audit() override { AuditBill(); }
    void Save() override;
    void Print() override { PrintBill(); }
    void UpdateShellActions() override;
    bool ValidateInput() override;
    void FocusPartCodeColumn() override;
    void Notify(const QString& name, const platform::Variant& value) override;
    void BuildItemColumns() override;

    void AuditBill();
    void PrintBill();

    // The shell's close: granted, the edit area is stored (VoucherSize).
    void CloseQuery(bool& canClose) override;

    // ---- layout (FinVoucherMForm.cpp; the frame's ArrangeFrame, PlaceFrame
    // and FitGridRows place the rest)
    // The auxiliary panel of the focused line.
    void ArrangeAuxPanel();
    // The cash-flow indicator and the width of the remark editor.
    void UpdateCashFlowIndicator();
    // The help panel: shown over lbHelp, hidden over the toolbar or by "X".
    void ShowHelpPanel(bool on);

    // A money text without its minus sign (also after a currency symbol).
    static QString UnsignedAmountText(const QString& text);
    // The state text of the explanation footer and whether it is red.
    QString StateFooterText(bool& red) const;
    // "合计：" with the debit total in capital money words.
    QString TotalFooterText() const;
    // A splitter dragged: its side panel becomes sideWidth wide, at least 1
    // and leaving the central frame room for the grid beside the auxiliary
    // panel (the side panel is narrowed to fit); the frame is placed again
    // (the next resize or options change arranges it by the rule).
    void SplitterDragged(QWidget* splitter, int sideWidth) override;
    // VoucherSize under the user's settings: the toolbar's width less the
    // right side panel (written when the form closes).
    void StoreVoucherSize();

    // ---- focus and keyboard (FinVoucherMKeys.cpp)
    void GridEntered() override;
    void GridLeft() override;
    void FocusedColumnChanged(platform::ui::GridColumn* focused) override;
    void FocusedLineChanged() override;
    void ItemTimerFired() override;
    // The grid's keys, after the frame's "=" and Ctrl+= (true when the key
    // was consumed).
    bool GridKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void BalanceLine() override;          // actEValue
    void BalanceFocusedSide() override;   // actEEValue
    void SwapSides();            // actJHValue
    void ShowLineBalance();      // actShowBalance
    // A typed debit or credit into the data module; false when it was not
    // taken (the cell stays open).
    bool DebitValidate(const platform::Variant& value);
    bool CreditValidate(const platform::Variant& value);
    // Debit and credit writability by the sides the line holds.
    void ApplySideRules(platform::ui::GridColumn* focused);
    void FocusAmountSide();
    void SetAmountColumnsWritable();

    // ---- commands (FinVoucherMCommands.cpp)
    void ListForPeriod();
    void ListUnapproved();
    void ListUnposted();
    void ImportTemplet();
    void TempletNumEntered(platform::Variant& value, QString& errorText, bool& error);
    void OpenTemplet();
    void ClearPercentLink();
    void ReverseVoucherClicked();
    void CopyVoucherClicked();
    void ReverseChecked();
    void EditCashFlow();
    void SelectAccount();
    // The account name column's button: the account picker.
    void AccountButtonClicked() override;
    void OpenAccountDetailBook();   // actCMX
    void NewAccount();
    void ShowRefEntry();
    // The hand-written box: the number's writability, the focus on it and
    // the voucher word's numbering again.
    void HandWrittenClicked() override;
    // The voucher word: its numbering and the form's title.
    void NumCaChanged() override;
    void DocDateChanged();
    void ExplanationButtonClicked() override;
    void ProjectChanged();
    void ShowPayInfo();

    // ---- auxiliary panel editors (FinVoucherMAuxEditors.cpp): a typed
    // value goes through these when the editor writes it; a refusal throws
    // (the editor reports it and keeps the text).
    void MemberCodeEntered(VoucherAuxEntry::Member member, const platform::Variant& value);
    void SlotCodeEntered(int slot, const platform::Variant& value);
    void CurrencyEntered(const platform::Variant& value);
    void RateEntered(const platform::Variant& value);
    void PanelQtyEntered(const platform::Variant& value);
    void PanelPriceEntered(const platform::Variant& value);
    void PanelForeignAmountEntered(const platform::Variant& value);

    // ---- state (shared by the four sources)
    QString ModuleMode;
    bool GridActive = false;
    bool DebitTyped = false;
    bool CreditTyped = false;
    bool SwappingSides = false;
    bool AdvancingLine = false;
    bool MovingFocus = false;
    bool NoCashierSignAfterApproval = false;   // finance option 11
    bool NoManualNumbers = false;              // finance option 12
    bool CashFlowRequired = false;             // finance option 13
    bool SettlementRequired = false;           // finance option 15

    // ---- scratch datasets of the form (the shell's connection)
    platform::ClientDataSet* cdsAcct = nullptr;
    platform::ClientDataSet* cdsOpenWhere = nullptr;
    platform::ClientDataSet* cdsPrintData = nullptr;
    platform::ClientDataSet* cdsCur = nullptr;
    platform::ClientDataSet* cdsDC = nullptr;
    platform::ClientDataSet* cdsAcctType = nullptr;
    platform::ClientDataSet* cdsControlType = nullptr;
    platform::ClientDataSet* cdsCostRules = nullptr;

    // ---- controls
    QLabel* lbHelp = nullptr;
    QWidget* plInfo = nullptr;
    QLabel* lbInfoClose = nullptr;
    QLabel* lbSelL = nullptr;
    QLabel* imgSel = nullptr;
    QLabel* lbSelR = nullptr;

    TQXSpeedButton* QXSpeedButton4 = nullptr;
    TQXSpeedButton* sbExTemplet = nullptr;
    TQXSpeedButton* sbRedoc = nullptr;
    TQXSpeedButton* btnFlow = nullptr;
    TQXSpeedButton* btnClear = nullptr;
    TQXSpeedButton* sbCopy = nullptr;
    TQXSpeedButton* btnShowBalance = nullptr;
    TQXSpeedButton* sbSelAcct = nullptr;
    TQXSpeedButton* sbCMX = nullptr;
    TQXSpeedButton* sbJHValue = nullptr;
    TQXSpeedButton* btnAppKM = nullptr;

    QAction* actJHValue = nullptr;
    QAction* actShowBalance = nullptr;
    QAction* actCMX = nullptr;
    QAction* actSelAcct = nullptr;
    QAction* actCopyPriorExplanation = nullptr;
    QAction* actCopyFirstExplanation = nullptr;

    // header
    QLabel* lbDocDate = nullptr;
    QLabel* lbRefInfo1 = nullptr;
    QLabel* lbDocNumLine = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;
    TQXSpeedButton* btnRefEntry = nullptr;
    platform::ui::TextEdit* edVTempletNum = nullptr;
    platform::ui::TextEdit* edVTempletDesc = nullptr;
    TQXSpeedButton* sbVTemplet = nullptr;
    platform::ui::TextEdit* edCashFlow = nullptr;
    platform::ui::DateEdit* edDocDate = nullptr;
    platform::ui::TextEdit* edHandler = nullptr;
    platform::ui::DateEdit* edTaxDate = nullptr;
    platform::ui::CurrencyEdit* edDocIndex = nullptr;

    // bottom
    QWidget* plBottomBar = nullptr;
    QWidget* plRatifier = nullptr;
    QWidget* plChecker = nullptr;
    QWidget* plPurseBearer = nullptr;
    QWidget* plCashierName = nullptr;
    QWidget* plMaker = nullptr;
    platform::ui::CurrencyEdit* edDocDebit = nullptr;
    platform::ui::CurrencyEdit* edDocCredit = nullptr;
    platform::ui::CheckBox* ckAdjustmentTran = nullptr;
    platform::ui::CheckBox* ckFixedExRate = nullptr;

    // auxiliary panel: the widgets of LineDetailPanel::LinePanelWidgets, and
    QWidget* plReverse = nullptr;
    platform::ui::CheckBox* ckReverse = nullptr;
    platform::ui::DateEdit* edReverseDate = nullptr;

    // ---- commands and save (FinVoucherMCommands.cpp, FinVoucherMSave.cpp)
    // The template finder of "导入模板" (made on first use, restricted to
    // approved templates); without it the command does nothing.
    std::function<TDocFindForm*(QWidget* owner)> TempletFindClass;
    // The focus a failed save check names (FinVoucherMRules::CheckFocus).
    void TakeCheckFocus(int kind, const QString& name);
    // Approve-and-next: the next voucher waiting for the mode's step after
    // the voucher handled.
    void MoveToNextWaiting(int handled);
    QPointer<TDocFindForm> m_templetFind;
    QPointer<TFinAccountingEntryMForm> m_accountEditor;

protected:
    // A drag starts from the left panel's width or the right panel's
    // remembered width (m_rightPanelWidth).
    int SplitterStartWidth(QWidget* splitter) const override;
    bool& FocusFieldGuard() override { return MovingFocus; }
    // The template import's right, the grid not active, the offsetting
    // accounts' list, the finance options.
    void FinishShowSetup() override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // ---- the building steps (the frame's BuildForm runs them)
    // The actions after the balancing ones.
    void BuildActions() override;
    // The fifteen toolbar buttons, then the help marker "?".
    void BuildToolbar() override;
    // Remark, cash-flow mark, references and the hidden template link on
    // the left; word, number, attachments, dates, handler and index on the
    // right.
    void BuildHeader() override;
    void SetUpLineGrid() override;
    // The auxiliary panel and its reversal strip.
    void BuildLinePanel() override;
    // The signature bar, the hidden totals, line layout selector and flags.
    void BuildBottom() override;
    // The help panel, the display rules, the first control.
    void FinishBuild() override;
    // The help marker and panel, the reversal strip and the signatures.
    void PlaceFormParts(const FrameWidths& widths, int clientLeft, int gridHeight, int spareHalf) override;
    // The reversal strip's height while it shows.
    int LinePanelFooterHeight() const override;
    // The grid repainted with the options' line entry rules.
    void EntryOptionsTaken() override;
    // GridKeyDown.
    bool FormKeyDown(int key, Qt::KeyboardModifiers shift) override;
    // The module's line description (after a pick in the auxiliary panel).
    void BuildLineDescription() override;

private:
    void BuildHelpPanel();
    void InstallDisplayRules();
    platform::ui::GridStyle* LineCellStyle(int row, const platform::ui::GridColumn* column);

    platform::ui::GridStyle* m_amountStyle = nullptr;
    platform::ui::GridStyle* m_amountBoldStyle = nullptr;
    platform::ui::GridStyle* m_negativeStyle = nullptr;
    platform::ui::GridStyle* m_textStyle = nullptr;
    platform::ui::GridStyle* m_textBoldStyle = nullptr;
    platform::ui::GridStyle* m_numberStyle = nullptr;
};
