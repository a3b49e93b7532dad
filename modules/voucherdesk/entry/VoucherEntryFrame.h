#pragma once
// TVoucherEntryFrame: the frame both entry forms of the voucher desk stand
// on — the voucher entry form (TFinVoucherMForm, module FAVC) and the
// voucher template entry form (TFinVTempletMForm, module FAVT). It holds
// what the two forms share: the module toolbar with its side panels and
// splitters around the central frame, the header panels and the header
// editors both have (voucher word, number, hand-written number, attachment
// count, references, the hidden line layout selector), the line grid with
// its row timer, the bottom panel, the balancing actions, the scratch
// dataset, the dialogs made on first use, the check-item look-ups of the
// line panel and the grid and editor helpers.
//
// What the forms do differently stays in each form, or is a parameter of
// the frame (FrameTraits): the voucher's signature bar, help panel and
// auxiliary panel; the template's recurrence panel and ratio amounts.

#include "documents/entry/BillEntryForm.h"
#include "modules/voucherdesk/lines/LineDetailPanel.h"
#include "modules/voucherdesk/lines/LineGrid.h"
#include "modules/voucherdesk/lines/VoucherAuxEntry.h"

#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <span>

class QAction;
class QDialog;
class QLabel;
class QTimer;
class TDefExplanationForm;
class TDefPayMethodForm;
class TDefProjectForm;
class TFinAccountingCheckItemMForm;
class TFinSetAcctShowTypeForm;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
} // namespace platform
namespace platform::ui {
class CheckBox;
class CurrencyEdit;
class Grid;
class GridColumn;
class GridView;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TVoucherEntryFrame : public TBillEntryForm, public voucheraux::LinePanelWidgets {
    Q_OBJECT
public:
    // Where the two forms differ in the frame's own rules.
    struct FrameTraits {
        // How the line panel's typed check-item codes are looked up: the
        // voucher by code or name, the template by the first code that
        // begins with the text.
        voucheraux::LookupKind lookupKind = voucheraux::LookupKind::CodeOrName;
        // How long the row timer waits after a burst of row changes before
        // the line panel is rebuilt (milliseconds).
        int rowTimerMs = 120;
        // The line column whose cell button opens the account picker.
        const char* accountButtonField = "ItAcctName";
        // Whether the filler strip under the grid paints its background.
        bool opaqueLineFiller = true;
        // The object type the form's records carry (rights, attachments).
        int objectType = 0;
        // The key of the project list in the line panel's project editor,
        // and the list's shown columns (empty: the list's title only).
        const char* projectKey = "ProjCode";
        const char* projectListFields = "";
        // Whether the show set-up also gives the quantity and rate columns
        // the account set's decimals (not only their display formats) and
        // turns the cells' end ellipsis off once more.
        bool lineColumnDecimals = false;
        bool noCellEndEllipsis = false;
    };

    explicit TVoucherEntryFrame(const FrameTraits& traits, QWidget* parent = nullptr);
    ~TVoucherEntryFrame() override;

    // ---- frame widths
    // The central frame's width and the side panels of a form width: the
    // central frame min(formWidth, minWidth) when the form is wider than
    // minWidth, else the form's width capped at maxWidth; a spare width of
    // 30 or more goes to the side panels (centred: both, 6 pixels for the
    // splitters; else the right one, 3 pixels for its splitter).
    struct FrameWidths {
        int central = 0;
        int left = 0;    // 0: hidden
        int right = 0;   // 0: hidden
    };
    static FrameWidths ComputeFrameWidths(int formWidth, int minWidth, int maxWidth, bool centred);
    // A splitter dragged: its side panel (spLeft the left, spRight the
    // right one) asks to become sideWidth wide. Each form keeps its own
    // rule for how much room the central frame keeps.
    virtual void SplitterDragged(QWidget* splitter, int sideWidth) = 0;

    // The text of the account columns by CAcctShowType for the current
    // line: 1 the code, 3 code and name, 4 the line description, else the
    // name.
    static QString AccountText(const platform::ClientDataSet& lines, int showType);

    // ---- show
    // The set-up before the first show (AfterShowSetup), then the base's.
    void PrepareModule(bool& canShow) override;
    // Before the first show: the object type, the grid's metrics, the
    // number formats of quantities and rates, the look-up lists of the
    // header and the line panel from the shell, the right side panel from
    // the stored edit-area size (VoucherSize), then the form's own part
    // (FinishShowSetup).
    void AfterShowSetup();

    // ---- line grid events: the frame's grid hands them to the form
    virtual void GridEntered() = 0;
    virtual void GridLeft() = 0;
    virtual void FocusedColumnChanged(platform::ui::GridColumn* focused) = 0;
    virtual void FocusedLineChanged() = 0;
    // The row timer ran out after a burst of row changes.
    virtual void ItemTimerFired() = 0;
    // The cell buttons of the explanation and the account column.
    virtual void ExplanationButtonClicked() = 0;
    virtual void AccountButtonClicked() = 0;

    // ---- grid and editor helpers
    // Focuses the line column of field with the form's focus guard up, so
    // that the form's own column rules let the move pass.
    void FocusField(const char* field);
    // A column of the line grid by field (null when the grid has none).
    platform::ui::GridColumn* Column(const char* field) const;
    bool ColumnFocused(const char* field) const;
    void SetEditorWritable(QWidget* editor, bool writable);
    bool EditorWritable(const QWidget* editor) const;
    // The modal run of the form's dialogs (exec when RunDialog is unset;
    // tests answer them).
    int RunModal(QDialog& dialog);
    std::function<int(QDialog&)> RunDialog;
    // How the entry options dialog is run (exec when unset; tests answer it).
    std::function<int(TFinSetAcctShowTypeForm&)> RunOptionsDialog;

    // The class id of each user-defined slot of the line panel (-1: none),
    // set when the panel is rebuilt for a line.
    std::array<int, 8> SlotClassIDs{{-1, -1, -1, -1, -1, -1, -1, -1}};

    // ---- scratch data of the form (the shell's connection)
    platform::ClientDataSet* cdsPublic = nullptr;

    // ---- frame: the module toolbar, side panels, splitters, central frame
    QWidget* plModuleToolbar = nullptr;
    QWidget* plToolbar = nullptr;
    QWidget* plLeft = nullptr;
    QWidget* spLeft = nullptr;
    QWidget* plRight = nullptr;
    QWidget* spRight = nullptr;
    QWidget* plClient = nullptr;

    // the toolbar buttons both forms have (their captions differ)
    TQXSpeedButton* sbListForPeriod = nullptr;
    TQXSpeedButton* sbApproveTag = nullptr;
    TQXSpeedButton* QXSpeedButton1 = nullptr;   // "选项"
    TQXSpeedButton* btnPH = nullptr;            // "="
    // Ctrl+= balances the line, "=" the focused side.
    QAction* actEValue = nullptr;
    QAction* actEEValue = nullptr;

    // header
    QWidget* plHeader = nullptr;
    QWidget* plHeaderMid = nullptr;
    QWidget* plHeaderRMid = nullptr;
    QWidget* plHeaderRight = nullptr;
    platform::ui::LookupComboBox* edNumCa = nullptr;
    platform::ui::CheckBox* cbHandWrtten = nullptr;
    platform::ui::TextEdit* edDocNum = nullptr;
    platform::ui::CurrencyEdit* edAccesCount = nullptr;
    platform::ui::TextEdit* edRefInfo1 = nullptr;
    platform::ui::TextEdit* edRefInfo2 = nullptr;
    platform::ui::LookupComboBox* edItShowOnly = nullptr;

    // lines
    platform::ui::Grid* cxgItem = nullptr;
    platform::ui::GridView* grdItem = nullptr;
    QLabel* lbItemLineTag = nullptr;
    QLabel* lbItemLine = nullptr;
    QTimer* tiItemChanged = nullptr;

    // bottom (the voucher's signature bar, the template's recurrence)
    QWidget* plBottom = nullptr;
    QWidget* plBottomRMid = nullptr;

    // Dialogs made on first use.
    QPointer<TDefExplanationForm> m_explanationList;
    QPointer<TDefProjectForm> m_projectForm;
    QPointer<TDefPayMethodForm> m_payMethodForm;
    QPointer<TFinAccountingCheckItemMForm> m_checkItemForm;

protected:
    // Makes the line grid (cxgItem, grdItem) in the central frame over the
    // lines with the given columns: the explanation and account columns'
    // buttons, the focus watch, the column and row signals, the tag strip
    // and filler under the grid; the grid becomes the form's item view.
    void BuildLineGrid(std::span<const voucheraux::LineColumnDef> columns);
    // The form's part of the show set-up, after the frame's.
    virtual void FinishShowSetup() = 0;
    // The right side panel's width the frame keeps (from the stored
    // edit-area size at set-up; the voucher also from every placement).
    int m_rightPanelWidth = 0;

    // The flag FocusField raises while it moves the focus.
    virtual bool& FocusFieldGuard() = 0;

    // The mouse on a splitter (spLeft, spRight): a left press starts a drag
    // from SplitterStartWidth, a move hands the new side width to
    // SplitterDragged, the release ends it; true when the event was one of
    // these (the form's event filter then consumes it).
    bool FilterSplitterDrag(QWidget* splitter, QEvent* event);
    // The side panel's width a drag starts from.
    virtual int SplitterStartWidth(QWidget* splitter) const = 0;

    // What the destructor of either form does first: the form closing, the
    // focus watch off, the line fields' and the grid's handlers cleared.
    // The template also stops the row timer before the handlers go
    // (stopRowTimer) and frees its dialogs made on first use before the
    // grid is released (deleteDialogs); the voucher leaves its dialogs to
    // their parent. Then the line grid and the data module go.
    void ReleaseFrame(bool stopRowTimer, const std::function<void()>& deleteDialogs);

    // The check-item look-ups of the line panel (made on first use).
    voucheraux::CheckItemLookup& Lookup();

    QMetaObject::Connection m_focusWatch;
    bool m_arranging = false;
    bool m_lineFocusing = false;
    int m_lineRecNo = 0;   // the line focused last (its record number)
    // The splitter being dragged and where the drag started.
    QWidget* m_dragSplitter = nullptr;
    int m_dragStartX = 0;
    int m_dragStartWidth = 0;

private:
    FrameTraits m_traits;
    std::unique_ptr<voucheraux::CheckItemLookup> m_lookup;
};
