#pragma once
// TTradeEntryForm: the entry frame of every trade document, sales and
// purchase alike, on the trade document entry form. What differs between
// the two sides is the side's TradeFrameSide record (partner, staff and
// office editors with their fields, captions and texts, the tax list,
// the partner's item numbers) and the side's operations (virtual below).
// The sales side is TSalEntryForm (documents/sales), the purchase side
// TPurEntryForm (documents/purchase).
//
// The frame (BuildFrame, called by a member's constructor after its
// CreateDataModule): the toolbar (the member adds its buttons in its order,
// AddToolButton; the frame binds the ones it knows), the header, the pages
// "内容" (the side's strip editors, line display mode, line grid in whole
// rows over a filler label), "后勤", "财务" and "汇总", and the footer.
// Header, pages and footer are three columns each (Left, Mid, Right) with
// a spacer of (width − 847) / 2 (never below 0) before Mid and before
// Right; the side adds its rows (SideRows) and a member its own editors
// with AddRow. Every editor only hands its new value to the data module
// (the forwarding table of the frame, BindEvents); the line columns are
// the member's table (LineColumns).
//
// Line colours: a line's text is the window text while OpenQty = Qty, the
// "partly processed" colour while OpenQty is not 0, the "processed" colour
// at 0 (empty counts as 0; a member may treat a state as processed, the
// orders their cancelled lines). Focus: entering the line grid of an
// editable document sends the focus to the first empty header value of
// the side's order (FocusOrder; hidden editors are passed over); a
// numbered line without an item sends it to the item code; moving into
// the filler rows below the entry row sends it back to the row before.
//
// The required fields are one table per member (RequiredFields): the first
// empty one (by its field's text) switches to its page, focuses its editor
// and shows its warning; then a document without a line shows "凭证没有输入"
// + the item word + "行。" on the line page.
//
// Print: a changed document is offered for saving (the form's CanSave and
// the module's save checks first, their message shown as a warning), the
// line summary is built unless its page is the one shown, and the header,
// lines, fee lines and summary go to the printing module PRTD. A failure
// to open the printing module (a shell without it answers error 1001) is
// shown as a warning and prints nothing.

#include "documents/entry/DocEntryForm.h"
#include "documents/entry/DocEntryDM.h"
#include "platform/ui/Editors.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class TQXSpeedButton;

namespace platform::ui {
class CheckBox;
class CurrencyEdit;
class CustomEdit;
class DateEdit;
class Grid;
class GridColumn;
class GridStyle;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

// What the frame's two sides differ in: the partner, staff and office
// editors (object name, header field, caption), the texts that name them,
// the tax list of the line column and the partner's item numbers.
struct TradeFrameSide {
    const char* partnerEditor;     // edCustCode / edSuppCode
    const char* partnerNameEditor; // edCustName / edSuppName
    const char16_t* partnerCaption;    // 客户 / 供应商
    const char* balanceEditor;     // edCDocBalance / edSDocBalance
    const char16_t* balanceCaption;    // 客户余额 / 欠款
    const char16_t* partnerRefCaption; // 客户参考单号 / 供应商参考单号
    const char* staffEditor;       // edSp / edBuyer
    const char* staffField;        // SpID / BuyerID
    const char16_t* staffCaption;      // 销售员 / 采购员
    const char* officeEditor;      // edSOCode / edPOCode
    const char* officeField;       // SOCode / POCode
    const char16_t* officeCaption;     // 销售部门 / 采购部门
    const char16_t* officeMissing;     // the office finder without an office
    const char16_t* partnerMissing;    // the partner finder without a partner
    const char16_t* feePartnerMissing; // the fee dialog without a partner
    const char* partnerImportButton; // btnCustImport / btnSuppImport
    const char* partnerListButton;   // sbListForCustomer / btnSuppDoc
    const char* officeListButton;    // sbListForSO / btnPODoc
    const char* taxList;           // the shell list of the TaxID column
    const char* partNumField;      // the line's partner item number column
    bool customer;                 // the partner is a customer
    const char* partnerFileButton; // btnCustomer / btnSupplier: the partner's master file
};

class TTradeEntryForm : public TDocEntryForm {
    Q_OBJECT
public:
    explicit TTradeEntryForm(const TradeFrameSide& side, QWidget* parent = nullptr);
    ~TTradeEntryForm() override;

    void Print() override;

    // The form's trade module; null before CreateDataModule.
    TDocEntryDM* TradeModule() const;
    const TradeFrameSide& Side() const { return m_side; }

    // One line grid column: field, caption, width, hidden, read-only.
    struct LineColumn {
        const char* field;
        const char16_t* caption;
        int width;
        bool hidden;
        bool readOnly;
    };
    // One row of a member's required fields: the header field whose text
    // must not be empty, its editor, its page (null: header or footer),
    // the warning; checked false skips the row.
    struct RequiredField {
        const char* field;
        QWidget* editor;
        QWidget* page;
        const char16_t* warning;
        bool checked = true;
    };

    // ---- virtual operations, in slot order
    // The frame's state: the plain text editors by the edit mode
    // (FollowEditMode), display mode writable, numbering controls, the
    // frame's row buttons in full edit mode, the voucher button, the rate.
    void UpdateState() override;
    // The member's object type (the access level), the base's preparation,
    // display formats and list sources.
    void PrepareModule(bool& canShow) override;
    // The line display mode chosen elsewhere: the selector shows it.
    virtual void SetItemShowMode(int mode);
    // A display mode the module added: the view takes its number and the
    // selector shows it.
    void DisplayModeAdded(int mode) override;
    // The member's required-field table, then at least one line.
    bool CanSave() override;
    // The text colour of the line at a row: 0 window text, 1 partly, 2
    // processed (Qty against OpenQty, LineColourKind).
    virtual int LineColour(int row) const;

    // Qty = OpenQty the window text, OpenQty 0 processed, else partly
    // processed (null counts as 0).
    static int LineColourKind(const platform::Variant& qty, const platform::Variant& openQty);

    // The numbering category and its labels shown (hand numbering off);
    // the number writable only with hand numbering in full edit mode.
    void ShowNumberingControls(bool show);
    // The finder on the partner's / the office's documents (a missing one
    // focused with the side's text).
    void ListForPartner();
    void ListForOffice();
    // "附加费用": a partner (else focus on its code and the side's text) and
    // a currency (else focus on it and "请选择币种！"), then the module's
    // fee dialog.
    void EditFees();
    // A currency chosen: the rate editor shown for a foreign one, the
    // currency's decimals and format for the amounts, then the module's
    // currency operation.
    void CurrencyChanged();
    // The visible line rows for the grid and filler heights (the rows are
    // given to the module as its minimum row count).
    void FitGridRows();
    // The spacers' width for a client width: (width − 847) / 2, at least 0.
    static int SpacerWidth(int clientWidth);
    // True while the form is in full edit mode (a document the user may edit).
    bool FullEditMode() const;
    // The first empty header value the lines need gets the focus (entering
    // the line grid): true when one did.
    bool FocusEmptyHeader();
    // Partner set (else focus on its code and the information text);
    // a header in edit is posted and edited again: true to go on.
    bool PartnerChosen(const QString& missingText);

    // ---- controls
    QWidget* plToolbar = nullptr;
    QWidget* plClient = nullptr;
    QWidget* plHeader = nullptr;
    QWidget* plHeaderLeft = nullptr;
    QWidget* plHeaderMid = nullptr;
    QWidget* plHeaderRight = nullptr;
    QWidget* plLogistics = nullptr;
    QWidget* plLogisticsLeft = nullptr;
    QWidget* plLogisticsMid = nullptr;
    QWidget* plLogisticsRight = nullptr;
    QWidget* plFinance = nullptr;
    QWidget* plFinanceLeft = nullptr;
    QWidget* plFinanceMid = nullptr;
    QWidget* plFinanceRight = nullptr;
    QWidget* plBottom = nullptr;
    QWidget* plBottomLeft = nullptr;
    QWidget* plBottomMid = nullptr;
    QWidget* plBottomRight = nullptr;
    // The spacers before Mid and before Right of the four rows.
    std::vector<QWidget*> spacers;
    TQXSpeedButton* sbListForPartner = nullptr;
    TQXSpeedButton* sbListForOffice = nullptr;
    TQXSpeedButton* btnMEnter = nullptr;
    TQXSpeedButton* btnMPrice = nullptr;
    TQXSpeedButton* btnInsertRow = nullptr;
    TQXSpeedButton* btnDeleteRow = nullptr;
    TQXSpeedButton* btnCopyRow = nullptr;
    TQXSpeedButton* btnImportRow = nullptr;
    TQXSpeedButton* btnPartnerImport = nullptr;
    platform::ui::TextEdit* edPartnerCode = nullptr;
    platform::ui::TextEdit* edPartnerName = nullptr;
    platform::ui::LookupComboBox* edLinkMan = nullptr;
    // Beside the partner code and the contact: the partner's master file
    // and the contact's dialog (TDocEntryDM::ShowPartnerMaster/ShowPartnerContact).
    TQXSpeedButton* btnPartnerFile = nullptr;
    TQXSpeedButton* btnLinkMan = nullptr;
    platform::ui::TextEdit* edLinkPhone = nullptr;
    platform::ui::LookupComboBox* edPayTerm = nullptr;
    platform::ui::TextEdit* edPayTermText = nullptr;
    platform::ui::TextEdit* edPartnerBalance = nullptr;
    platform::ui::CheckBox* cbHandWrtten = nullptr;
    platform::ui::DateEdit* edDocDate = nullptr;
    QLabel* lbNumCa = nullptr;
    QLabel* lbNumCa2 = nullptr;
    platform::ui::LookupComboBox* edNumCa = nullptr;
    platform::ui::LookupComboBox* edDocCur = nullptr;
    QLabel* lbDocRate = nullptr;
    platform::ui::TextEdit* edDocRate = nullptr;
    platform::ui::TextEdit* edDocNum = nullptr;
    platform::ui::TextEdit* edPONum = nullptr;
    platform::ui::LookupComboBox* edStaff = nullptr;
    platform::ui::LookupComboBox* edOffice = nullptr;
    platform::ui::LookupComboBox* edItShowOnly = nullptr;
    platform::ui::LookupComboBox* edShipToCode = nullptr;
    platform::ui::TextEdit* edShipTo = nullptr;
    platform::ui::LookupComboBox* edBizTerm = nullptr;
    platform::ui::LookupComboBox* edTrnspCode = nullptr;
    platform::ui::CheckBox* cbPrinted = nullptr;
    platform::ui::LookupComboBox* edPayToCode = nullptr;
    platform::ui::TextEdit* edPayTo = nullptr;
    platform::ui::DateEdit* edTaxDate = nullptr;
    platform::ui::DateEdit* edDueDate = nullptr;
    platform::ui::TextEdit* edCouTaxNo = nullptr;
    platform::ui::LookupComboBox* edProject = nullptr;
    platform::ui::LookupComboBox* edPayMethod = nullptr;
    TQXSpeedButton* btnPayMethod = nullptr;
    platform::ui::CheckBox* ckIncludeTax = nullptr;
    platform::ui::CurrencyEdit* edNetTotal = nullptr;
    platform::ui::CurrencyEdit* edTaxSum = nullptr;
    platform::ui::CurrencyEdit* edDocTotal = nullptr;
    platform::ui::CurrencyEdit* edRounding = nullptr;
    platform::ui::CurrencyEdit* edFeeSum = nullptr;
    TQXSpeedButton* btnFeeSum = nullptr;
    platform::ui::LookupComboBox* edDocType = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;
    platform::ui::TextEdit* edJrnlMemo = nullptr;
    TQXSpeedButton* btnJrnlMemo = nullptr;
    QTabWidget* pcPage = nullptr;
    QWidget* tsGeneral = nullptr;
    QWidget* tsLogistics = nullptr;
    QWidget* tsFinance = nullptr;
    QWidget* tsSum = nullptr;
    platform::ui::Grid* grdItem = nullptr;
    platform::ui::GridView* tvItem = nullptr;
    QLabel* lbFiller = nullptr;
    platform::ui::Grid* grdSum = nullptr;
    platform::ui::GridView* tvSum = nullptr;

protected:
    // Builds the frame on the module made by CreateDataModule: the
    // member's toolbar, header, pages, footer, the editor bindings; then
    // page 0 and display mode 1.
    void BuildFrame();
    // The member's toolbar buttons, in their order (AddToolButton).
    virtual void AddToolButtons() {}
    TQXSpeedButton* AddToolButton(const char* name, const QString& caption, int minWidth = 72);
    // The member's line columns (the side's common ones with its own).
    virtual std::vector<LineColumn> LineColumns() const = 0;
    // The member's required fields in order (the side's and its own).
    virtual std::vector<RequiredField> RequiredFields() = 0;
    // The header fields whose empty editor takes the focus when the line
    // grid is entered, in order.
    virtual std::vector<std::pair<const char*, QWidget*>> FocusOrder() = 0;

    // ---- the side's operations (each side forwards to its module)
    // Where the side's own rows go while the frame is built: the end of
    // the header's middle column, the line page's strip (before the line
    // display mode), the end of the footer's left column.
    enum class SidePlace { HeaderMid, Strip, FooterLeft };
    virtual void SideRows(SidePlace place, QWidget* panel, QHBoxLayout* strip)
    {
        (void)place, (void)panel, (void)strip;
    }
    // The side's bindings of its own editors and of the staff and office
    // editors (after the frame's), and its list sources (PrepareModule).
    virtual void BindSideEvents() = 0;
    virtual void PrepareSideLists() = 0;
    // The partner picker of the partner code's button.
    virtual void PickPartner() = 0;
    // A typed item code of a line.
    virtual void LineCodeEntered(platform::Variant& value, QString& errorText, bool& error) = 0;
    // The line's staff and plant changed, the warehouse column's button.
    virtual void LineStaffChanged(int staffID) { (void)staffID; }
    virtual void LinePlantChanged() {}
    virtual void PickLineWarehouse() {}
    // The plant and warehouse columns captioned for the member's direction
    // ("发货场所"/"发货仓库", "收货场所"/"收货仓库").
    static void CaptionPlaces(std::vector<LineColumn>& columns, const char16_t* plant, const char16_t* warehouse);
    // The line columns every trade member shows, in grid order: its head
    // columns, the ten property and ten factor columns, the amount columns
    // (the rate and processing-fee captions are the member's), the columns
    // after the amounts, the form's own, then the rest.
    static std::vector<LineColumn> TradeLineColumns(std::initializer_list<LineColumn> head, const char16_t* rateCaption,
                                                    const char16_t* feeCaption,
                                                    std::initializer_list<LineColumn> afterAmounts,
                                                    std::initializer_list<LineColumn> own,
                                                    std::initializer_list<LineColumn> rest);
    // Puts `column` right after the column of field `after` (at the end when
    // there is none).
    static void InsertColumnAfter(std::vector<LineColumn>& columns, const char* after, const LineColumn& column);
    // The member's own controls, after the frame's (AddRow on the panels).
    virtual void BuildMemberControls() {}
    // The member's own field handlers, after the frame's: of the header
    // (each open of cdsEntry) and of the lines (each open of cdsItem).
    virtual void BindMemberHeader(platform::ClientDataSet& header) { (void)header; }
    virtual void BindMemberLines(platform::ClientDataSet& lines) { (void)lines; }
    // The advance rate and advance amount editors of an order: a typed
    // value runs the trade base's rules while the line events are on.
    void BindAdvanceEditors(platform::ClientDataSet& header);
    // The item code's button: the side's item picker (a member may refuse).
    virtual void PickLineItems() = 0;

    // ---- an order's change of its approved document (sales and purchase
    // orders alike; the module's Amendment and CancelLine)
    // A typed requested date of a line goes to `changed` while the line
    // events are on.
    void BindLineReqDate(platform::ClientDataSet& lines, std::function<void(const platform::Variant&)> changed);
    // The line state shown by its text; with withdrawn, "A" as "已撤销".
    static void ShowLineStatusText(platform::ClientDataSet& lines, bool withdrawn = false);
    // "订单变更" for access level 1 on an approved document (state 3);
    // "撤销行" shown in full edit mode while the order is being changed.
    void ShowOrderChangeButtons(TQXSpeedButton* change, TQXSpeedButton* rowCancel);
    // The shell's "DataCancel" for full or draft access on a document in
    // state 2 or 3; while the order is being changed "sbEnter" on and
    // "sbSave" off.
    void UpdateOrderShellActions();
    // A withdrawn line ("A") shows its whole quantity processed; any other
    // line the frame's colour (LineColour).
    int OrderLineColour(int row) const;
    // The caption of the document date.
    virtual QString DateCaption() const { return QStringLiteral("凭证日期"); }
    // The payment term a cleared term editor applies.
    int ClearedPayTerm = 1;
    // A currency change formats the rounding editor with the other footer
    // totals (false: it keeps its format).
    bool RoundingFollowsCurrency = true;

    // An editor bound to a header field, a caption, a row added to a
    // column's grid (caption left, editor right).
    template <class Editor>
    Editor* Bound(QWidget* parent, const char* name, const char* field)
    {
        auto* editor = new Editor(parent);
        editor->setObjectName(QLatin1String(name));
        editor->setFixedHeight(EditorHeight);
        editor->SetDataBinding(&TradeModule()->cdsEntry, QLatin1String(field));
        return editor;
    }
    static constexpr int EditorHeight = 22;
    platform::ui::LookupComboBox* Lookup(QWidget* parent, const char* name, const char* field);
    platform::ui::CheckBox* BoundCheck(QWidget* parent, const char* name, const char* field, const QString& caption);
    QCheckBox* ProgressBox(QWidget* parent, const char* name, const QString& caption);
    static QLabel* Caption(QWidget* parent, const QString& text, const char* name = nullptr);
    static void AddRow(QWidget* panel, const QString& caption, QWidget* editor);
    static void AddRow(QWidget* panel, QWidget* caption, QWidget* editor);
    static void AddWide(QWidget* panel, QWidget* widget);
    // A captioned editor of the line page's strip (180 wide).
    static void AddStripEditor(QWidget* page, QHBoxLayout* strip, const QString& caption, QWidget* editor);
    // A progress box: checked unless the state is "N" or "0" (or empty),
    // with the caption of part or all of it done.
    static void ShowProgress(QCheckBox* box, const QString& state, const QString& partly, const QString& done);
    // The text of a header field (empty without a row).
    QString HeaderText(const char* field) const;
    // Runs a module step; a failure is shown as a warning.
    void Run(const std::function<void()>& step);
    // A shell list by tag (null without it).
    static platform::ClientDataSet* ShellList(const QString& name);
    static void ListOf(platform::ui::LookupComboBox* editor, platform::ClientDataSet* list, const char* key,
                       const char* shown);
    static void ColumnList(platform::ui::GridColumn* column, platform::ClientDataSet* list, const char* key,
                           const char* shown);
    // Display formats for the line columns of these fields.
    void ColumnFormats(std::initializer_list<const char*> fields, const QString& format);

    void resizeEvent(QResizeEvent* event) override;
    // Disconnects the frame from the module and deletes the module: each
    // side's destructor calls it, so no signal reaches an operation of a
    // part of the form already gone (the frame's destructor calls it too).
    void ReleaseFrame();

    // The frame's and the member's plain text editors bound to the header
    // that may be typed into (those made read-only stay so): writable and
    // styled by the form base's edit-mode rule (EditorWritable), as the
    // base restyles its other editors, so an approved document's header
    // shows read only.
    void FollowEditMode();
    std::vector<platform::ui::TextEdit*> m_modeTexts;

private:
    const TradeFrameSide& m_side;
    QWidget* ThreeColumns(QWidget* parent, const char* row, QWidget*& left, QWidget*& mid, QWidget*& right);
    void BuildHeader(QVBoxLayout* layout);
    void BuildPages(QVBoxLayout* layout);
    void BuildFooter(QVBoxLayout* layout);
    void BuildLineGrids(QVBoxLayout* layout);
    void BindEvents();
    void BindLineCells(platform::ClientDataSet& lines);
    void LineButton(const QString& field);
    void PageChanged(int index);
    void LineRowChanged(int row);
    platform::ui::GridStyle* LineStyle(int row, const platform::ui::GridColumn* column);

    // Left, spacer, Mid, spacer, Right of each column row, placed for the
    // spacers' width.
    void PlaceColumns(int spacer);
    struct ColumnRow {
        QWidget* holder;
        QWidget* left;
        QWidget* leftSpacer;
        QWidget* mid;
        QWidget* rightSpacer;
        QWidget* right;
    };
    std::vector<ColumnRow> m_rows;
    QHBoxLayout* m_toolbarRow = nullptr;
    bool m_frameBuilt = false;
    bool m_settingDate = false;
    bool m_movingRow = false;
    int m_lastRow = -1;
    platform::ui::GridStyle* m_partlyStyle = nullptr;
    platform::ui::GridStyle* m_doneStyle = nullptr;
    platform::ui::GridStyle* m_boldStyle = nullptr;
};
