#pragma once
// The fee dialog of the trade documents ("凭证费用"): one grid row per fee
// item of the account set (QX_BMListExpns) with its amount, distribution
// method, tax and remark. Sales documents open it with the kind "S" (the
// shell's tax list "SalTax"), purchase documents with "P" ("PurTax").
//
// Use (a document data module, which makes the dialog once and keeps it):
//   form->DocExpns = &cdsExpns;        // the document's fee lines
//   form->Kind = "S"; form->DocRate = rate; form->DeciDigit = digits;
//   form->FormatStr = format; form->DocEntry = header DocEntry;
//   form->SetReadOnly(state != 1);
//   if (form->exec() == QDialog::Accepted) {
//       header FeeSumFC := form->FeeSumFC, FeeSum := form->FeeSum;
//       header tax += form->TaxChangeFC / form->TaxChange (while IncludeTax);
//   }
//
// The document's fee lines change only on "确定": every fee row with an
// amount above 0 is written into DocExpns (a missing row is appended with
// the header's DocEntry and the next LineNum), the rows left without an
// amount are deleted. Fields are copied where DocExpns has them; the
// remark is ExpnsDesc (or Remark) and the tax rate TaxPercent (or TaxPrcnt).
// A read-only dialog closes with Cancel whatever is pressed.
//
// Grid rows: the real fee items first (ExpnsID > 0), then blank rows
// (ExpnsID -1, -2, ...) so that the grid is never shorter than its room;
// the cursor never stays on a blank row.

#include "framework/QXDialogForms.h"
#include "platform/core/Decimal.h"

class TQXBitBtn;
class QLabel;

namespace platform::ui {
class Grid;
class GridView;
class GridColumn;
} // namespace platform::ui

class TEntryFeeForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TEntryFeeForm(QWidget* parent = nullptr);
    ~TEntryFeeForm() override;

    // Set by the caller before each showing.
    platform::ClientDataSet* DocExpns = nullptr;
    QString Kind = QStringLiteral("S");
    platform::Decimal DocRate = platform::Decimal::FromInteger(1);
    int DeciDigit = 2;
    QString FormatStr;
    // The header's DocEntry for lines appended to a saved document (unless
    // the fee dataset's own insert handler sets it).
    platform::Variant DocEntry;

    // After "确定": the fee totals and the change of the fee tax against the
    // fee lines as they were shown, in document and in local currency.
    platform::Decimal FeeSumFC;
    platform::Decimal FeeSum;
    platform::Decimal TaxChangeFC;
    platform::Decimal TaxChange;

    // The document's fee lines and kind, and from its header the decimals
    // (DeciDigit, else the local ones), format, rate (0 counts as 1) and
    // DocEntry: what every caller sets before a showing.
    void SetDocument(platform::ClientDataSet& expns, const platform::ClientDataSet& header, const QString& kind);
    void SetReadOnly(bool flag);
    bool IsReadOnly() const { return m_readOnly; }
    int FeeRealCount() const { return m_realCount; }

    platform::ClientDataSet* cdsFee = nullptr;        // QX_BMListExpns, the grid's rows
    platform::ClientDataSet* cdsDistrbMthd = nullptr; // QX_BMListProperty, PropType FeeDistrbMthd
    platform::ClientDataSet* cdsTax = nullptr;        // QX_DMTax, the picked tax
    QLabel* lbTitle = nullptr;
    platform::ui::Grid* grdExpns = nullptr;
    platform::ui::GridView* tvExpns = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    // The amount typed into "金额" (empty clears the row's amounts and tax).
    void AmountEntered(const platform::Variant& value);
    // A tax picked in "税": its rate, and the tax of the row's amount.
    void TaxPicked(const platform::Variant& taxID);
    void btnOkClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void DoShow();
    void FormShow();
    void AppendBlankRow();
    void FitRowsToGrid();
    int VisibleRowCount() const;
    void FeeBeforeScroll();
    void FeeAfterScroll();
    // DocRate; 0 counts as 1.
    platform::Decimal Rate() const;
    // TaxSumFC and TaxSum of the current row for a rate and an amount.
    void SetRowTax(const platform::Decimal& percent, const platform::Decimal& amountFC);

    bool m_readOnly = false;
    int m_realCount = 0;
    int m_lastRealRow = 1;
    bool m_moving = false;
    bool m_posting = false;
    platform::Decimal m_taxBeforeFC;
    platform::Decimal m_taxBefore;
};
