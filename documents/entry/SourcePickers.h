#pragma once
// The two source pickers of documents that take lines over from a partner's
// earlier documents (the stock issues to customers and suppliers, the sales
// return): one engine, told apart by a SourcePickerKind record.
//
// TSelRefDocForm lists the partner's source documents of the checked kind
// (a radio button per kind; none for a single kind) for multiple selection; OK hands back the
// chosen value " DocEntry IN (<entries>) " and the remark text (the kind's
// prefix and each chosen number followed by ", "; empty in copy mode). OK
// without a selected row closes with Cancel.
//
// TSelRefItForm lists the lines of the chosen documents (the caller sets
// the provider, the fixed condition, the quantity and amount columns and
// the warehouse filter) with every row selected; "仅显示当前仓库存货" (ckWH)
// switches the warehouse filter. OK leaves the selected rows for the
// caller; an empty list closes with Cancel.
//
// Texts of the search box enter the condition as quoted literals.

#include "documents/dialogs/DialogParts.h"
#include "framework/QXDialogForms.h"
#include "framework/common/pickers/SelListForm.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QLineEdit;
class QRadioButton;
class TQXBitBtn;

namespace platform::ui {
class GridColumn;
}

struct SourceKind {
    QString radio;           // the radio button's object name
    QString caption;         // the radio button's caption
    QString docProvider;     // source documents
    QString docCondition;    // document condition in pick mode
    QString docOrder;        // pick mode's order of the documents; empty: the record's
    QString lineProvider;    // lines of the chosen documents
    QString lineTitle;       // the line picker's title before the item word and "行"
    QString openColumn;      // the quantity column of pick mode
    QString openCondition;   // pick mode: the open-quantity condition of the lines
    QString openAmount;      // pick mode: the amount column of the open quantity
    QString remarkPrefix;    // the remark before the chosen numbers
    bool plantInLines = true;       // the plant is part of the line condition
    bool warehouseFilter = false;   // the warehouse is a switchable filter, not a condition
    bool preInvoice = false;        // lines become pre-invoice lines (PreInvoice), quantity OpenQty
    bool nameFromSource = false;    // the document name column shows SourceName
    bool openLessOut = false;       // the picker shows OpenQty - OpenOut (credit notes to be refunded)
    bool openPlusPurchase = false;  // pick mode shows OpenQty + OpenPurQty (order lines still open for purchase)
    bool madeLessDelivered = false; // the rows' MakeEnter less what was delivered of it (DeliveryQty), never below 0
    bool madeFilter = false;        // the line picker offers "仅显示未清下线物料" (ckMakeEnter)
    bool unpriced = false;          // no price or amount: the line picker shows the free text instead
    bool officeColumns = true;      // the documents carry OGCode and SOCode (searchOffices)
    bool datedLines = true;         // the lines carry a due date (the line picker's ItReqDate column shown)
    QString dateField;              // the document picker's date column (docDateColumn) shows this field; empty: the record's
    // Document columns of the record this kind does not show (its
    // documents have no such field).
    QStringList hiddenDocColumns;
};

struct SourcePickerColumn {
    const char* field;
    QString caption;
    int width;
    bool visible;
};

// What the two pickers read of their document class.
struct SourcePickerKind {
    QString docPickerTitle;
    QString docPickerProvider;
    QString linePickerTitle;
    QString linePickerProvider;
    QString dialogCaption;      // the window caption; empty: the title
    QString okCaption = QStringLiteral("确定");
    // Partner fields of the source documents.
    QString partnerCode;        // CustCode / SuppCode
    QString docPartnerName;     // DocCustName / DocSuppName
    QString partnerWord;        // 客户 / 供应商
    QString findPartnerCaption; // the document picker's name column
    // Document picker: conditions and orders of the two modes, the search.
    QString copyCondition = QStringLiteral("DocStatus <> 'CG'");
    QString copyOrder = QStringLiteral("DocDate, DocEntry");
    QString pickOrder = QStringLiteral("DocDate, DocEntry");
    // The search also matches the sales organisation, the sales office (by
    // their beginning) and the remark.
    bool searchOffices = false;
    // The search fields, when the record names its own (else: partner name
    // containing the text, partner code equal to it, the offices and the
    // remark as searchOffices says, number and status containing it). The
    // offices are passed over for a kind without office columns.
    QList<TSelListForm::SearchField> search;
    std::vector<SourcePickerColumn> docColumns;
    int docNameColumn = 4;
    int docDateColumn = -1;     // the date column a kind may bind to its own field (SourceKind::dateField)
    // Line picker: columns and the places of the quantity, price, amount and
    // free-text columns (-1: none).
    std::vector<SourcePickerColumn> lineColumns;
    int lineQtyColumn = 6;
    int linePriceColumn = -1;
    int lineAmountColumn = -1;
    int lineFreeTextColumn = -1;
    bool rateChoice = false;    // " 导入汇率" / " 使用当前汇率" shown
    std::vector<SourceKind> kinds;  // in the order of their radio buttons
    int startKind = 0;              // the kind checked at start
};

// The parts of the list dialogs built on these pickers: the grid "grdData"
// with its view "tvData" over data (key, row selection, row height 18; one
// column per entry, named "tvData<field>"), set as the dialog's grid, view
// and main dataset; a button appended to a row; a bold title label.
namespace SourcePickers {
platform::ui::GridView* MakeGrid(TDocFindForm* form, QVBoxLayout* layout, platform::ClientDataSet* data,
                                 const char* key, const std::vector<SourcePickerColumn>& columns, bool multiSelect);
TQXBitBtn* Button(QWidget* parent, QHBoxLayout* row, const QString& caption, const char* name);
QLabel* TitleLabel(QWidget* parent, const QString& text);
// A display text in its row's currency format (the row's FormatStr).
using DialogParts::RowFormatText;
} // namespace SourcePickers

class TSelRefDocForm : public TDocFindForm {
    Q_OBJECT
public:
    TSelRefDocForm(const SourcePickerKind& kind, QWidget* parent);

    const SourcePickerKind& Kind() const { return m_kind; }
    const SourceKind& CheckedKind() const;
    int CheckedIndex() const;
    void SetCheckedIndex(int index);
    // The search condition of a typed text; empty for an empty text.
    QString SearchCondition(const QString& text) const;

    // The list of the checked kind loaded again, under the mode's condition
    // and order.
    void Load();
    void Search();
    // OK: the chosen value and the remark text; Cancel without a chosen row.
    // With OnePartnerField named, chosen documents of two values of that
    // field raise OnePartnerText and the dialog stays open with its choice.
    void Choose();

    bool CopyMode = false;
    QString OnePartnerField;
    QString OnePartnerText;
    QString ChosenValue;
    QString RemarkText;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    platform::ui::GridColumn* colName = nullptr;
    QList<QRadioButton*> radios;
    QLabel* lbTitle = nullptr;
    QLineEdit* edValue = nullptr;
    TQXBitBtn* btnSelectAll = nullptr;
    TQXBitBtn* btnUnselectAll = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const SourcePickerKind& m_kind;
};

class TSelRefItForm : public TDocFindForm {
    Q_OBJECT
public:
    TSelRefItForm(const SourcePickerKind& kind, QWidget* parent);

    // The quantity column's field and caption (the caption stays when the
    // column takes the line grid's looks, SetupPartColumns); the amount
    // column's field (nothing without one).
    void SetQtyColumn(const QString& field, const QString& caption);
    QString QtyField() const;
    void SetAmountColumn(const QString& field);
    QString AmountField() const;
    // Price and amount shown (or the free text, for unpriced sources).
    void ShowPrices(bool shown);
    // The list filter that ckWH switches ("WHCode = '<warehouse>'"); empty: none.
    QString FilterText;
    // Rows of credit notes to be refunded show OpenQty - OpenOut.
    bool OpenLessOut = false;
    // Rows of order lines show OpenQty + OpenPurQty (what purchase still
    // brings in for the customer), their OpenSumFC with OpenPurQty × Price
    // and OpenSum that at the row's rate.
    bool OpenPlusPurchase = false;
    // Rows of order lines show what production reported and was not
    // delivered yet: MakeEnter - DeliveryQty, 0 when below.
    bool MadeLessDelivered = false;
    // Offers the box "仅显示未清下线物料" (ckMakeEnter, unchecked at first):
    // checked, the list holds only the lines that production reported and
    // that were not delivered yet (MakeEnter - DeliveryQty > 0); a click
    // loads the list again. Not offered: hidden, and no such condition.
    void OfferMadeFilter(bool offered);
    // " 使用当前汇率" checked.
    bool UseCurrentRate() const;

    // Loads the list, applies the filter and selects every row.
    void Load();
    void ApplyWarehouseFilter();
    void Choose();
    // The selected rows' RowID, in grid order.
    QList<platform::Variant> SelectedRowIDs() const;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    platform::ui::GridColumn* colQty = nullptr;
    platform::ui::GridColumn* colPrice = nullptr;
    platform::ui::GridColumn* colAmount = nullptr;
    platform::ui::GridColumn* colFreeTxt = nullptr;
    QLabel* lbTitle = nullptr;
    QLabel* lbPartner = nullptr;
    QCheckBox* ckWH = nullptr;
    QCheckBox* ckMakeEnter = nullptr;
    QRadioButton* rbImportRate = nullptr;
    QRadioButton* rbCurrentRate = nullptr;
    TQXBitBtn* btnSelectAll = nullptr;
    TQXBitBtn* btnUnselectAll = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    // The base's looks from the line grid, then the quantity caption given
    // by SetQtyColumn: the document names its picker's quantity itself.
    void SetupPartColumns() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LessOpenOut();
    void PlusOpenPurchase();
    void LessDelivered();
    const SourcePickerKind& m_kind;
    QString m_qtyCaption;
    bool m_madeFilter = false;
};
