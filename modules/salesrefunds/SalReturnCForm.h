#pragma once
// TSalReturnCForm: the entry form of the sales return ("销售退货", module
// SPTC, object type 8104), on the sales entry form. It creates its data
// module TSalReturnDM and binds every editor to it; an editor's event only
// hands the new value to the module. The form adds the return toolbar
// (take-over "选择待退货" / "复制源", the customer's and the office's
// returns, batch input, batch price, line commands), the header check
// before a save (CanSave), the progress boxes, the line colours and the
// layout: a header of three panels with a spacer of (width − 847) / 2
// between them, the pages "内容" (price and discount list, display mode,
// line grid in whole rows), "后勤", "财务" and "汇总", and the footer.
//
// The customer's balance (edCDocBalance) is read only: its validation
// would be the document total's and rewrite discount and total.

#include "documents/sales/SalEntryForm.h"

#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QTabWidget;
class QWidget;
class TQXSpeedButton;
class TSalReturnDM;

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

class TSalReturnCForm : public TSalEntryForm {
    Q_OBJECT
public:
    explicit TSalReturnCForm(QWidget* parent = nullptr);
    ~TSalReturnCForm() override;

    TSalReturnDM& DM() const;

    // ---- virtual operations, in slot order
    void UpdateState() override;
    // Object type 8104 (the access level), the take-over buttons by that
    // level, the base's preparation, display formats and list sources.
    void PrepareModule(bool& canShow) override;
    // The line display mode chosen elsewhere: the selector shows it.
    virtual void SetItemShowMode(int mode);
    // The header check before a save: the first empty editor of the table
    // (page shown, editor focused, warning), then at least one line.
    bool CanSave() override;

    // The numbering category and its labels shown (hand numbering off);
    // the number writable only with hand numbering in full edit mode.
    void ShowNumberingControls(bool show);

    // ---- toolbar commands
    void TakeOverSources(bool copyMode);
    void ListForCustomer();
    void ListForSalesOffice();
    // A currency chosen: the rate editor shown for a foreign one, the
    // currency's decimals and format for the amounts, then DocCurChanged.
    void CurrencyChanged();
    // The text colour of a line: Qty = OpenQty the window text, OpenQty 0
    // processed, else partly processed (null counts as 0); 0 window text,
    // 1 partly, 2 processed.
    static int LineColourKind(const platform::Variant& qty, const platform::Variant& openQty);
    // The visible line rows for the grid and filler heights (the rows are
    // given to the module as its minimum row count).
    void FitGridRows();
    // True while the form is in full edit mode (a draft the user may edit).
    bool FullEditMode() const;

    // ---- controls
    QWidget* plToolbar = nullptr;
    QWidget* plClient = nullptr;
    QWidget* plHeader = nullptr;
    QWidget* plLeft = nullptr;
    QWidget* plSpacer = nullptr;
    QWidget* plMiddle = nullptr;
    QWidget* plSpacer2 = nullptr;
    QWidget* plRight = nullptr;
    QWidget* plFooter = nullptr;
    TQXSpeedButton* btnWaitDoc = nullptr;
    TQXSpeedButton* btnCopy = nullptr;
    TQXSpeedButton* sbListForDept = nullptr;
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
    platform::ui::TextEdit* edCauseDesc = nullptr;
    platform::ui::CheckBox* cbPrinted = nullptr;
    platform::ui::CheckBox* ckImmStocks = nullptr;
    QCheckBox* ckWHOpening = nullptr;
    QCheckBox* ckOpening = nullptr;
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
    platform::ui::LookupComboBox* edDirector = nullptr;
    platform::ui::LookupComboBox* edDocType = nullptr;
    QLabel* lbOGCode = nullptr;
    platform::ui::LookupComboBox* edOGCode = nullptr;
    platform::ui::CurrencyEdit* edOpenDlvBalance = nullptr;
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
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildToolbar(class QVBoxLayout* layout);
    void BuildHeader(class QVBoxLayout* layout);
    void BuildPages(class QVBoxLayout* layout);
    void BuildFooter(class QVBoxLayout* layout);
    void BuildLineGrids(class QVBoxLayout* layout);
    void BindEvents();
    void BindLineCells(platform::ClientDataSet& lines);
    void LineButton(const QString& field);
    void PageChanged(int index);
    // Runs a module step; a failure is shown as a warning.
    void Run(const std::function<void()>& step);
    // The first empty of customer, document type, sales organisation,
    // sales office, currency, price list, discount list and salesperson
    // gets the focus (entering the line grid): true when one did.
    bool FocusEmptyHeader();
    platform::ui::GridStyle* LineStyle(int row, const platform::ui::GridColumn* column);

    bool m_ogShown = false;
    bool m_settingDate = false;
    platform::ui::GridStyle* m_partlyStyle = nullptr;
    platform::ui::GridStyle* m_doneStyle = nullptr;
    platform::ui::GridStyle* m_boldStyle = nullptr;
};
