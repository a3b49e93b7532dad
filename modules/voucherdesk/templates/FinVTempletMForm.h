#pragma once
// TFinVTempletMForm ("凭证模板", module FAVT): the entry form of voucher
// templates (object type 2102) on the bill entry form, over the template
// data module TFinVTempletDM. The sibling of the voucher entry form with
// the same frame: the module toolbar on top, two side panels that centre
// the body, and in the body the header (voucher word, number, attachments,
// type, references, category, description), the line grid with the detail
// panel of the focused line on its right, and under the grid the
// recurrence panel of a recurring ("02") template.
//
// Sources: FinVTempletMForm.cpp (construction, local lists, layout, edit
// states, header handlers, toolbar), FinVTempletMSave.cpp (save check,
// save and the re-approval of a template change, shell actions),
// FinVTempletMGrid.cpp (line grid: columns, focus rules, entry handlers,
// balancing, cell drawing, the row-change timer), FinVTempletMAux.cpp (the
// detail panel: its rebuild per line, pickers, typed codes, class and
// maintenance buttons).
//
// A template's type divides the lines: "02" (recurring) lines carry money
// in the account set's currency format, any other type (such as "01") is
// a percentage template whose amounts are ratios with a " %" caption and
// a ratio-group column.

#include "modules/voucherdesk/entry/VoucherEntryFrame.h"

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QSpinBox;
class TDefLevelForm;
class TFinVTempletDM;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
} // namespace platform
namespace platform::ui {
class DateEdit;
class Grid;
class GridColumn;
class LookupComboBox;
class Memo;
class TextEdit;
} // namespace platform::ui

namespace FinVTempletMForm {

// What the save check reads of the form: the editors' texts and states.
struct SaveCheckInput {
    QString docNumText;
    QString categoryText;
    QString descriptionText;
    QString typeText;
    QString frequency;        // the chosen frequency code
    QString frequencyText;    // the frequency editor's text
    QString frequencyValueText;
    QString nextDateText;
    bool projectReadOnly = false;     // the lines cannot be edited now
    bool dropEmptyLastLine = false;   // position 1 of CAcctEnterOption
};

// Where a failed check puts the focus: an editor by name, a line column by
// field, or the grid.
struct CheckFocus {
    enum Kind { None, Editor, Column, Grid };
    Kind kind = None;
    QString name;
};

struct SaveCheckOutcome {
    bool ok = false;
    // A header failure shown in an information box; a duplicate number in
    // a warning box; a line failure is left in the module's CheckErrorText.
    QString information;
    QString warning;
    CheckFocus focus;
};

// The form's check before every save of the module's template: the header
// (number, category, description, type, frequency, its value, the next
// date, lines present), nothing more while the lines are read only; no
// other template with the same word and number (publicData, the form's
// scratch dataset); an empty last line dropped when asked; each line's
// explanation (line 1), ratio (type "01"), settlement (bank accounts) and
// account; the voucher word's account rules. The current line returns to
// where it was unless a line failed.
SaveCheckOutcome RunSaveCheck(TFinVTempletDM& dm, platform::ClientDataSet& publicData, const SaveCheckInput& in);

} // namespace FinVTempletMForm

class TFinVTempletMForm : public TVoucherEntryFrame {
    Q_OBJECT
public:
    explicit TFinVTempletMForm(QWidget* parent = nullptr);
    ~TFinVTempletMForm() override;

    TFinVTempletDM& TempletDM() const;

    // ---- operations of the form base, in slot order
    void UpdateState() override;
    // The base's check, then the frame arranged and the rows fitted.
    void ShowModule(bool& canShow) override;
    // A template under change (state code 1, DocStatus not "CG") is saved
    // and approved at once; any other the base's save.
    void Save() override;
    void UpdateShellActions() override;
    // The form's check before every save (ValidateBeforeSave).
    bool ValidateInput() override;
    void FocusPartCodeColumn() override;   // FinVTempletMGrid.cpp

    // What the save check reads of the editors now.
    FinVTempletMForm::SaveCheckInput SaveCheckInputs() const;

    // ---- layout (FinVTempletMForm.cpp; the frame's ArrangeFrame,
    // PlaceFrame and FitGridRows place the rest)
    // A splitter moved: the right splitter against plRight, the header
    // columns after it.
    void SplitterMoved();
    // A splitter dragged: its side panel becomes sideWidth wide (at least
    // 1); the move is refused when the body would keep less than the detail
    // panel and 160 pixels of grid.
    void SplitterDragged(QWidget* splitter, int sideWidth) override;

    // ---- header handlers (FinVTempletMForm.cpp)
    // The hand-written box: the number's writability, the focus on it.
    void HandWrittenClicked() override;
    // The voucher word: the template's numbering.
    void NumCaChanged() override;
    // Type change: the recurrence panel, the amount columns' decimals,
    // formats and captions, the ratio-group column; SetDocType.
    void DocTypeChanged();
    void FrequencyChanged();
    void FrequencyValueChanged();
    void CategoryButtonClicked();
    void CategoryEntered(platform::Variant& value, QString& errorText, bool& error);
    void AccesCountSpun(int value);

    // ---- toolbar (FinVTempletMForm.cpp)
    // "百分比模板" and "经常性记账模板": the find dialog on "ApproveTag = 0".
    void FindTemplets();
    // "模板变更": full right only.
    void ChangeTemplet();

    // ---- line grid (FinVTempletMGrid.cpp)
    // The frame's line grid with the template's columns, the ratio-group and
    // tax columns, the cell drawing and the line handlers.
    void SetUpLineGrid() override;
    // The field handlers of the line dataset (set again at every open).
    void InstallLineHandlers();
    void FocusedColumnChanged(platform::ui::GridColumn* focused) override;
    void FocusedLineChanged() override;
    void ItemTimerFired() override;
    void GridEntered() override;
    void GridLeft() override;
    void ExplanationEntered(platform::Variant& value, QString& errorText, bool& error);
    void ExplanationButtonClicked() override;
    void AccountButtonClicked() override;
    void AccountCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    void DebitEntered(const platform::Variant& value);
    void CreditEntered(const platform::Variant& value);
    void TotalFCEntered(const platform::Variant& value);
    // Quantity, price, rate: the grid column (panel false) or the detail
    // panel's editor (panel true); a refusal sets error and errorText.
    void QtyEntered(const platform::Variant& value, QString& errorText, bool& error);
    void PriceEntered(const platform::Variant& value, bool panel, QString& errorText, bool& error);
    void RateEntered(const platform::Variant& value, QString& errorText, bool& error);
    // A currency chosen in the grid's column or in edItCur.
    void CurrencyEntered(const platform::Variant& value);
    void CurrencyEditorChanged();   // edItCurPropertiesChange
    void TaxChanged();
    void BalanceLine() override;          // actEValue
    void BalanceFocusedSide() override;   // actEEValue
    void InstallCellDrawing();
    // Debit and credit writability by the side the line holds.
    void ApplySideRules();

    // ---- detail panel (FinVTempletMAux.cpp)
    // The frame's line panel in the template's kind, its handlers.
    void BuildLinePanel() override;
    // Rebuilds the panel for the current line (RefreshLinePanel).
    void RefreshLinePanel();
    void MemberCodeEntered(VoucherAuxEntry::Member member, const platform::Variant& value, QString& errorText, bool& error);
    void SlotCodeEntered(int slot, const platform::Variant& value, QString& errorText, bool& error);
    void ProjectChanged();
    void OGCodeChanged();
    void SOCodeChanged();
    void POCodeChanged();

    // ---- local lists and scratch data
    platform::ClientDataSet* cdsFrequency = nullptr;
    platform::ClientDataSet* cdsFrequencyValue = nullptr;

    // ---- controls
    TQXSpeedButton* sbChanged = nullptr;

    // header
    QSpinBox* sbAccesCount = nullptr;
    platform::ui::LookupComboBox* edDocType = nullptr;
    platform::ui::TextEdit* edVTempletFullName = nullptr;
    TQXSpeedButton* sbVTempletFullName = nullptr;
    platform::ui::Memo* edTempletDesc = nullptr;

    // recurrence
    QWidget* plBottomMid = nullptr;
    QLabel* Label62 = nullptr;
    platform::ui::LookupComboBox* edFrequency = nullptr;
    platform::ui::LookupComboBox* edFrequencyValue = nullptr;
    platform::ui::DateEdit* edNextDate = nullptr;

    // detail panel: the widgets of LineDetailPanel::LinePanelWidgets
    // (FinVTempletMAux.cpp builds them)

    // Dialogs made on first use, freed with the form.
    QPointer<TDefLevelForm> m_categoryPicker;

protected:
    // A drag starts from the side panel's width.
    int SplitterStartWidth(QWidget* splitter) const override;
    bool& FocusFieldGuard() override { return m_lineFocusing; }
    // The percentage amount formats and the ratio-group column.
    void FinishShowSetup() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // ---- the building steps (the frame's BuildForm runs them)
    // The five toolbar buttons.
    void BuildToolbar() override;
    // Category and description on the left; word, number, attachments,
    // type, references and the hidden line layout selector on the right.
    void BuildHeader() override;
    // The recurrence panel (hidden until the type is "02").
    void BuildBottom() override;
    // The first control.
    void FinishBuild() override;
    // The recurrence panel under the header's columns.
    void PlaceFormParts(const FrameWidths& widths, int clientLeft, int gridHeight, int spareHalf) override;
    // The lines shown again, the grid redrawn.
    void EntryOptionsTaken() override;
    // The module's line description (after a pick in the detail panel).
    void BuildLineDescription() override;

private:
    void FillLocalLists();
    // The amount columns' decimals, formats and " %" captions by the type.
    void ApplyAmountFormats(bool recurring);

    int m_panelRebuilds = 0;

public:
    // How often the detail panel was rebuilt (the row-change timer's effect).
    int PanelRebuilds() const { return m_panelRebuilds; }
    void CountPanelRebuild() { ++m_panelRebuilds; }
};
