#pragma once
// TSalEntryForm: the entry form of every sales document, on the trade
// document entry form, and the frame its members share.
//
// The frame (BuildFrame, called by a member's constructor after its
// CreateDataModule): the toolbar (the member adds its buttons in its order,
// AddToolButton; the frame binds the ones it knows), the header, the pages
// "内容" (price and discount list, line display mode, line grid in whole
// rows over a filler label), "后勤", "财务" and "汇总", and the footer.
// Header, pages and footer are three columns each (Left, Mid, Right) with
// a spacer of (width − 847) / 2 (never below 0) before Mid and before
// Right; a member adds its own editors with AddRow. Every editor only
// hands its new value to the data module (the forwarding table of the
// frame, BindEvents); the line columns are the member's table
// (LineColumns).
//
// Line colours: a line's text is the window text while OpenQty = Qty, the
// "partly processed" colour while OpenQty is not 0, the "processed" colour
// at 0 (empty counts as 0; a member may treat a state as processed, the
// order its cancelled lines). Focus: entering the line grid of an editable
// document sends the focus to the first empty of customer, document type,
// sales organisation (when shown), sales office, currency, price list,
// discount list and salesperson (hidden editors are passed over); a
// numbered line without an item sends it to the item code; moving into
// the filler rows below the entry row sends it back to the row before.
//
// The required fields are one table per member (RequiredFields): the first
// empty one (by its field's text) switches to its page, focuses its editor
// and shows its warning; then a document without a line shows "凭证没有输入"
// + the item word + "行。" on the line page.
//
// Print: a changed document is offered for saving (the form's CanSave and
// the module's sales checks first, their message shown as a warning), the
// line summary is built unless its page is the one shown, and the header,
// lines, fee lines and summary go to the printing module PRTD. A failure
// to open the printing module (a shell without it answers error 1001) is
// shown as a warning and prints nothing.

#include "documents/entry/DocEntryForm.h"
#include "documents/sales/SalEntryDM.h"
#include "platform/ui/Editors.h"

#include <QString>
#include <functional>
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

class TSalEntryForm : public TDocEntryForm {
    Q_OBJECT
public:
    explicit TSalEntryForm(QWidget* parent = nullptr);
    ~TSalEntryForm() override;

    void Print() override;

    // The form's sales module; null before CreateDataModule.
    TSalEntryDM* SalModule() const;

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
    // The finder on the customer's / the sales office's documents (a
    // missing one focused with "需要选择客户！" / "需要选择销售部门！").
    void ListForCustomer();
    void ListForSalesOffice();
    // "附加费用": a customer (else focus on its code and "请选择客户！") and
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
    // Customer set (else focus on its code and the information text);
    // a header in edit is posted and edited again: true to go on.
    bool CustomerChosen(const QString& missingText);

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
    TQXSpeedButton* sbListForCustomer = nullptr;
    TQXSpeedButton* sbListForSO = nullptr;
    TQXSpeedButton* btnMEnter = nullptr;
    TQXSpeedButton* btnMPrice = nullptr;
    TQXSpeedButton* btnInsertRow = nullptr;
    TQXSpeedButton* btnDeleteRow = nullptr;
    TQXSpeedButton* btnCopyRow = nullptr;
    TQXSpeedButton* btnImportRow = nullptr;
    TQXSpeedButton* btnCustImport = nullptr;
    platform::ui::TextEdit* edCustCode = nullptr;
    platform::ui::TextEdit* edCustName = nullptr;
    platform::ui::LookupComboBox* edLinkMan = nullptr;
    platform::ui::TextEdit* edLinkPhone = nullptr;
    platform::ui::LookupComboBox* edPayTerm = nullptr;
    platform::ui::TextEdit* edPayTermText = nullptr;
    platform::ui::TextEdit* edCDocBalance = nullptr;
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
    platform::ui::LookupComboBox* edSp = nullptr;
    platform::ui::LookupComboBox* edSOCode = nullptr;
    platform::ui::LookupComboBox* edPLCode = nullptr;
    platform::ui::LookupComboBox* edDiscCode = nullptr;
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
    platform::ui::LookupComboBox* edDirector = nullptr;
    platform::ui::LookupComboBox* edDocType = nullptr;
    QLabel* lbOGCode = nullptr;
    platform::ui::LookupComboBox* edOGCode = nullptr;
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
    // The member's line columns (CommonLineColumns with its own).
    virtual std::vector<LineColumn> LineColumns() const { return CommonLineColumns({}); }
    // The columns every sales document shows, with the member's own after
    // the shipping date.
    static std::vector<LineColumn> CommonLineColumns(std::initializer_list<LineColumn> own);
    // The member's required fields in order (CommonRequiredFields and its own).
    virtual std::vector<RequiredField> RequiredFields() { return CommonRequiredFields(); }
    // Customer, document type, sales organisation (when shown), sales
    // office, number, date, currency, price and discount list,
    // salesperson, payment term, ship-to and pay-to addresses, transport.
    std::vector<RequiredField> CommonRequiredFields();
    // The common fields with the value date (DueDate, "需要输入起息日。")
    // and the tax date (TaxDate, taxDateText) on the finance page after the
    // salesperson: the members that issue or take back goods.
    std::vector<RequiredField> RequiredFieldsWithDates(const char16_t* taxDateText);
    // The plant and warehouse columns captioned for the member's direction
    // ("发货场所"/"发货仓库", "收货场所"/"收货仓库").
    static void CaptionPlaces(std::vector<LineColumn>& columns, const char16_t* plant, const char16_t* warehouse);
    // The member's own controls, after the frame's (AddRow on the panels).
    virtual void BuildMemberControls() {}
    // The member's own field handlers, after the frame's: of the header
    // (each open of cdsEntry) and of the lines (each open of cdsItem).
    virtual void BindMemberHeader(platform::ClientDataSet& header) { (void)header; }
    virtual void BindMemberLines(platform::ClientDataSet& lines) { (void)lines; }
    // The item code's button: the sales item picker (a member may refuse).
    virtual void PickLineItems();
    // The caption of the document date.
    virtual QString DateCaption() const { return QStringLiteral("凭证日期"); }
    // The customer picker's mode ("I": the customers a sales document may
    // take).
    QString CustomerPickMode = QStringLiteral("I");
    // The payment term a cleared term editor applies.
    int ClearedPayTerm = 1;

    // An editor bound to a header field, a caption, a row added to a
    // column's grid (caption left, editor right).
    template <class Editor>
    Editor* Bound(QWidget* parent, const char* name, const char* field)
    {
        auto* editor = new Editor(parent);
        editor->setObjectName(QLatin1String(name));
        editor->setFixedHeight(EditorHeight);
        editor->SetDataBinding(&SalModule()->cdsEntry, QLatin1String(field));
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

    bool m_ogShown = false;

    // The frame's and the member's plain text editors bound to the header
    // that may be typed into (those made read-only stay so): writable and
    // styled by the form base's edit-mode rule (EditorWritable), as the
    // base restyles its other editors, so an approved document's header
    // shows read only.
    void FollowEditMode();
    std::vector<platform::ui::TextEdit*> m_modeTexts;

private:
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
