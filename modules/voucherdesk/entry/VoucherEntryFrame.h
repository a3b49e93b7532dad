#pragma once
// TVoucherEntryFrame: the frame both entry forms of the voucher desk stand
// on — the voucher entry form (TFinVoucherMForm, module FAVC) and the
// voucher template entry form (TFinVTempletMForm, module FAVT). It builds
// and places what the two forms share: the order of building (BuildForm),
// the module toolbar with its side panels and splitters around the central
// frame, the header panels and the header editors both have (voucher word,
// number, hand-written number, the hidden line layout selector; attachment
// count and references are declared here, placed by each form), the line
// grid with its row timer, the line panel's placement and rebuild, the
// bottom panel's place, the balancing actions and their keys ("=",
// Ctrl+=), the entry options dialog, the scratch dataset, the dialogs made
// on first use, the line panel's check-item look-ups, pickers, class editor
// and list maintenance, and the grid and editor helpers.
//
// What the forms do differently stays in each form, or is a parameter of
// the frame (FrameTraits, or a virtual step): the voucher's signature bar,
// help panel, reversal strip and auxiliary panel handlers; the template's
// recurrence panel (its bottom panel) and ratio amounts.

#include "documents/entry/BillEntryForm.h"
#include "modules/voucherdesk/lines/LineDetailPanel.h"
#include "modules/voucherdesk/lines/LineGrid.h"
#include "modules/voucherdesk/lines/VoucherAuxEntry.h"

#include <QPointer>
#include <array>
#include <functional>
#include <initializer_list>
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

class TVoucherEntryFrame : public TBillEntryForm, public LineDetailPanel::LinePanelWidgets {
    Q_OBJECT
public:
    // Where the two forms differ in the frame's own rules.
    struct FrameTraits {
        // How the line panel's typed check-item codes are looked up: the
        // voucher by code or name, the template by the first code that
        // begins with the text.
        VoucherAuxEntry::LookupKind lookupKind = VoucherAuxEntry::LookupKind::CodeOrName;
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
        // The hint of the balancing action "=" (actEValue).
        const char16_t* balanceHint = u"分录借贷自动找平";
        // The height of the header panels (the template's has a third row)
        // and of the bottom panel (which takes room only while shown).
        int headerHeight = 61;
        int bottomHeight = 23;
        // The number editors of the header's right column: the number's
        // label (caption, width), the number editor (left edge, width) and
        // the hand-written box (caption, width).
        const char16_t* docNumCaption = u"凭证号";
        int docNumLabelWidth = 50;
        int docNumX = 206;
        int docNumWidth = 68;
        const char16_t* handWrittenCaption = u"手工号";
        int handWrittenWidth = 62;
        // The column that shares the grid's width with the explanation when
        // the account code column is hidden: the account name (true) or the
        // hidden code column all the same (false).
        bool shareNameWhenCodeHidden = true;
        // A line layout selector left without value: nothing changes
        // (false) or layout 1 is taken (true).
        bool emptyLayoutIsFirst = false;
        // After the entry options dialog: the grid's rows fitted again
        // (true) or only the frame arranged (false).
        bool fitRowsAfterOptions = true;
        // A line panel slot without a check-item class (-1): its class
        // button does nothing (false) or opens the class editor all the
        // same (true).
        bool classEditorWithoutClass = false;
        // The line panel's list maintenance (projects, settlement methods):
        // whether the line must hold a row to take the dialog's value; whether the settlement method's
        // editor is checked for writability after the dialog (true) or
        // before it opens (false; the project's always before); whether
        // the shell's list is read again only when it has a provider, a
        // missing list an error (true), or whenever it is found (false).
        bool maintainedValueNeedsRow = true;
        bool payMethodCheckedAfterDialog = true;
        bool reloadProvidedListsOnly = true;
    };

    explicit TVoucherEntryFrame(const FrameTraits& traits, QWidget* parent = nullptr);
    ~TVoucherEntryFrame() override;

    // ---- building
    // The form's widgets in this order, called once by each form's
    // constructor after its data module and scratch data exist: the
    // balancing actions and the form's own (BuildActions), the toolbar
    // (BuildToolbar), the side panels with their splitters and the central
    // frame, the header (BuildHeader), the line grid (SetUpLineGrid), the
    // line panel (BuildLinePanel), the bottom panel (BuildBottom), line
    // layout 1, the form's last steps (FinishBuild), the size 1185 × 700.
    void BuildForm();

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

    // ---- layout
    // The frame by the width rule: ComputeFrameWidths of the form's width
    // between CFormMinWidth and CFormMaxWidth, centred by position 27 of
    // CAcctEnterOption; nothing once Closing is set or while arranging.
    void ArrangeFrame();
    // Places toolbar, side panels, splitters and the central frame for the
    // widths (0: that panel hidden), and in the central frame the header,
    // the line grid beside the line panel, the tag strip, the bottom panel
    // (room for it only while it is shown) and the filler strip; the
    // explanation and account columns share the grid's width; then the
    // header's columns and the form's own parts (PlaceFormParts).
    void PlaceFrame(const FrameWidths& widths);
    // Whole rows in the grid (the rest to the filler strip, the row count to
    // the module), then the frame arranged again.
    void FitGridRows();
    // The header's columns in the central frame: the left one at 0, then
    // plHeaderRMid with half of what the central frame has beyond the
    // header's content (838), then the right one. That half comes back
    // (below 0 when the frame is narrower).
    int ArrangeHeaderColumns();

    // ---- header editors
    // edDocNum writable only with the hand-written box ticked in edit mode
    // 3 (emInsert), and focusable only then.
    void SetDocNumEditable();
    // The hand-written box and the voucher word changed.
    virtual void HandWrittenClicked() = 0;
    virtual void NumCaChanged() = 0;
    // The line layout number into edItShowOnly; the columns follow
    // (LineLayoutChanged).
    void SelectLineLayout(int layout);
    // The selector's layout into the grid's tag and its columns
    // (FrameTraits::emptyLayoutIsFirst for a selector without value).
    void LineLayoutChanged();

    // ---- entry options
    // "选项": the entry options dialog; taken, the form's part
    // (EntryOptionsTaken); then the frame arranged (and the rows fitted,
    // FrameTraits::fitRowsAfterOptions).
    void ShowEntryOptions();

    // ---- balancing: "=" and Ctrl+=
    virtual void BalanceLine() = 0;          // actEValue
    virtual void BalanceFocusedSide() = 0;   // actEEValue
    // The form's key preview: "=" balances on the focused side, Ctrl+= the
    // line (the module chooses the side), both wherever the focus is; any
    // other key goes to the form's own (FormKeyDown), then to the base's.
    void DoKeyDown(int& key, Qt::KeyboardModifiers shift) override;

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

    // ---- line panel pickers
    // The picker of a member (customer, supplier, department, staff) or of
    // a user-defined slot (1…8), while its code editor is writable; a pick
    // builds the line's description again.
    void PickMember(VoucherAuxEntry::Member member);
    void PickSlot(int slot);
    // A slot's class button: the check-item editor on the slot's class
    // (FrameTraits::classEditorWithoutClass for a slot without one).
    void EditSlotClass(int slot);
    // The project's and the settlement method's maintenance buttons: the
    // list's dialog (made on first use) while the editor is writable;
    // taken, the shell's list is read again and the line's Project or
    // PayMethod takes the dialog's value (FrameTraits for the row, the
    // check's time and the list's reading).
    void MaintainProjects();
    void MaintainPayMethods();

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
    // ---- the steps of BuildForm
    // The form's actions after the balancing ones (none by default).
    virtual void BuildActions() {}
    // The toolbar: BuildToolbarRow with the form's buttons.
    virtual void BuildToolbar() = 0;
    // The header: BuildHeaderPanels, BuildNumberEditors and the form's own.
    virtual void BuildHeader() = 0;
    // The line grid: BuildLineGrid with the form's columns.
    virtual void SetUpLineGrid() = 0;
    // The line panel beside the grid (LineDetailPanel::BuildLinePanel).
    virtual void BuildLinePanel() = 0;
    // The bottom panel (plBottom, plBottomRMid): the voucher's signature
    // bar, the template's recurrence.
    virtual void BuildBottom() = 0;
    // What the form does after line layout 1 (first control, …).
    virtual void FinishBuild() = 0;

    // A toolbar button: the slot it fills, its name, caption, hint, width
    // and what a click does.
    struct ToolButton {
        TQXSpeedButton** button;
        const char* name;
        const char16_t* caption;
        const char16_t* hint;
        int width;
        std::function<void()> clicked;
    };
    // The toolbar strip (plModuleToolbar) with the button row (plToolbar)
    // holding the buttons in order.
    void BuildToolbarRow(std::initializer_list<ToolButton> buttons);
    // The four header panels in the central frame (plHeader and its
    // columns plHeaderMid, plHeaderRMid, plHeaderRight, the outer two 419
    // wide and FrameTraits::headerHeight high).
    void BuildHeaderPanels();
    // In the right header column: the voucher word (edNumCa), the number
    // (edDocNum) and the hand-written box (cbHandWrtten) on its first row,
    // by FrameTraits; their changes go to NumCaChanged and
    // HandWrittenClicked.
    void BuildNumberEditors();
    // The hidden line layout selector edItShowOnly on parent at (0, y),
    // over the module's layouts (cdsItShow); a change goes to
    // LineLayoutChanged.
    void BuildLineLayoutSelector(QWidget* parent, int y);
    // The form's parts of PlaceFrame, after the frame's: the voucher's help
    // marker, reversal strip and signatures, the template's recurrence.
    // clientLeft: the central frame's left edge; gridHeight: the line
    // grid's height; spareHalf: what ArrangeHeaderColumns gave back.
    virtual void PlaceFormParts(const FrameWidths& widths, int clientLeft, int gridHeight, int spareHalf) = 0;
    // The height the form keeps under the line panel's scroll area (the
    // voucher's reversal strip; none by default).
    virtual int LinePanelFooterHeight() const { return 0; }
    // The entry options dialog was taken: the form's refresh.
    virtual void EntryOptionsTaken() = 0;
    // A key the form takes before the base's (true: consumed); none by
    // default.
    virtual bool FormKeyDown(int /*key*/, Qt::KeyboardModifiers /*shift*/) { return false; }
    // The line panel arranged for the current line (ArrangeLinePanel, the
    // slots' classes into SlotClassIDs) with the scroll bar off meanwhile;
    // the frame fills state.setWritable.
    void ArrangeLinePanelFor(LineDetailPanel::LinePanelState& state);

    void resizeEvent(QResizeEvent* event) override;
    // The splitters' drags (FilterSplitterDrag), then the base's.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Makes the line grid (cxgItem, grdItem) in the central frame over the
    // lines with the given columns: the explanation and account columns'
    // buttons, the focus watch, the column and row signals, the tag strip
    // and filler under the grid; the grid becomes the form's item view.
    void BuildLineGrid(std::span<const LineGrid::LineColumnDef> columns);
    // The form's part of the show set-up, after the frame's.
    virtual void FinishShowSetup() = 0;
    // The right side panel's width the frame keeps (from the stored
    // edit-area size at set-up, then from every placement; the voucher's
    // drag starts from it and its close stores it).
    int m_rightPanelWidth = 0;

    // The flag FocusField raises while it moves the focus.
    virtual bool& FocusFieldGuard() = 0;
    // The line's description built again from its account and check items
    // (the form's data module).
    virtual void BuildLineDescription() = 0;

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
    VoucherAuxEntry::CheckItemLookup& Lookup();

    QMetaObject::Connection m_focusWatch;
    bool m_arranging = false;
    bool m_lineFocusing = false;
    int m_lineRecNo = 0;   // the line focused last (its record number)
    // The splitter being dragged and where the drag started.
    QWidget* m_dragSplitter = nullptr;
    int m_dragStartX = 0;
    int m_dragStartWidth = 0;

private:
    // The maintenance run of MaintainProjects and MaintainPayMethods.
    template <class Dialog>
    void MaintainList(QPointer<Dialog>& dialog, QWidget* editor, const char* list, const char* field,
                      bool checkedAfterDialog);
    // The shell's list of the name read again (FrameTraits::reloadProvidedListsOnly).
    void ReloadShellList(const char* list);

    FrameTraits m_traits;
    std::unique_ptr<VoucherAuxEntry::CheckItemLookup> m_lookup;
};
