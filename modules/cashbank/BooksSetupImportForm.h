#pragma once
// TBooksSetupImportForm ("期初导入", " 导入银行对账单"): the modal dialog
// through which the bank statement list reads a bank statement from the
// first worksheet of an .xls or .xlsx workbook (platform/workbook). The
// sheet's columns are matched to four fields by their headers, trimmed and
// compared in upper case: "交易日期" → DocDate, "交易摘要" → ItExplanation,
// "收入金额" → ItDebit (money in), "支出金额" → ItCredit (money out); other
// columns are ignored, and of two columns with one header the later wins.
// A date cell of eight characters reads as yyyyMMdd, any other as a date
// value; a cell that does not read leaves its field empty. The rows are
// shown in an editable grid, checked as they are left and again by "导入"
// (an explanation, and an income or an expense other than 0), and handed
// back to the list, which writes them (TTreasuryJournalBForm::
// ImportStatement). The dialog saves nothing itself.

#include "framework/QXDialogForms.h"

class QLabel;
class QPushButton;
class TQXBitBtn;

namespace platform::ui {
class ButtonEdit;
class GridView;
} // namespace platform::ui

class TBooksSetupImportForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TBooksSetupImportForm(QWidget* parent = nullptr);
    ~TBooksSetupImportForm() override;

    // The rows read: JournalID (1, 2, 3, …), DocDate, ItExplanation,
    // ItDebit, ItCredit.
    platform::ClientDataSet* cdsData = nullptr;

    // Reads the workbook named by edFileName into the rows (replacing them);
    // nothing when the name is empty. A file that cannot be read shows the
    // error box and keeps the rows.
    void LoadSheet();
    // Checks the current row; throws its message.
    void CheckRow();
    // "导入": every row checked from the first; the first failure stays
    // focused with its message, else the dialog closes with OK. Nothing
    // without rows.
    void OkClicked();

    platform::ui::ButtonEdit* edFileName = nullptr;
    QLabel* lbCount = nullptr;
    QLabel* lbEmpty = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    platform::ui::GridView* grdData = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Reset();
    void ChooseFile();
    bool m_checkRows = true;
};
