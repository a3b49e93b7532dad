#pragma once
// TFinAccountingBalanceItemMForm: the openings of one account per
// check-item combination (T0211018, provider QX_FINGLItemBalanceInit), the
// modal dialog of the opening balance entry's "输入核算项余额". The columns
// follow the account's check-item format ("S:Y;C:N;DR3:Y=17;": a code
// present shows its columns, "Y" requires it, DRn names its class after
// "Y="/"N="); typed codes are looked up (supplier, customer, department,
// employee, item, warehouse, DR1..DR8 in their class), the purchase
// department, sales organisation and department and the project are kept as
// typed. Amounts follow the entry's rules (rounded, zero as NULL, the home
// currency's two amounts one value). "保存(&S)" writes the rows, the
// account's check-item balances (T0211008, one row per combination, the
// openings of one combination summed), their roll into the later periods
// and the account's balance rows (T0211007, through the entry's own save
// batch) in one server transaction; the dialog then ends with OK and the
// nine totals (openings debit positive, year-to-date) are valid. A row
// with a cleared amount (CheckValue, CheckValueFC) is never deleted and
// never opens below it.
//
// Rows: the first RealRowCount rows are entered rows, every row after them
// is a blank row (keys only, dropped on save). The grid always holds at
// least PageRowCount rows (the whole rows its height fits) and, while the
// dialog is editable, one blank row after the entered rows. Posting the
// first blank row runs the row check and makes it an entered row (a new
// blank row follows); the cursor cannot move past the first blank row,
// which takes the default direction and unit when the cursor reaches it.
//
// Widget names: "grdData", "btnAppend", "btnDelete", "btnInput",
// "btnSave", "btnClose".

#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"

#include <QList>

#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QToolButton;
class TSelListForm;
class QPushButton;

namespace platform {
class ClientDataSet;
class Field;
} // namespace platform

namespace bookssetup {
class TBooksSetupImportForm;
}

namespace platform::ui {
class BandedGridView;
class Grid;
class GridColumn;
class GridStyle;
}

class TFinAccountingBalanceItemMForm : public QDialog {
    Q_OBJECT
public:
    explicit TFinAccountingBalanceItemMForm(QWidget* owner = nullptr);
    ~TFinAccountingBalanceItemMForm() override;

    // Inputs, set before Open.
    int AcctID = 0;
    QString ACItemFormat;
    QString DefaultDC = QStringLiteral("D");
    QString DefaultUMName;
    bool QtyEnter = false;
    int FCDecimals = 2;
    QString FCDisplayFormat;   // the currency's display format; empty: six decimals
    int StartPeriodNo = 1;
    int GLNowPeriodID = 0;
    int GLStartPeriodID = 0;
    int PeriodID = 0;
    QString CurrCode;
    QString SysCur;
    QString AccountText;
    // Runs inside the save's transaction after the item openings and the
    // account's check-item balances are written and the totals computed:
    // the account's balance rows and the rolls into the later periods (the
    // entry form's save routine); set by the caller.
    std::function<void(TFinAccountingBalanceItemMForm&)> WriteAccountRows;

    // Reads the account's rows and sets the columns up.
    void Open();
    bool Editable() const;
    bool Present(const QString& code) const;
    bool Required(const QString& code) const;
    int ClassID(int n) const;   // DRn's class, -1 when none

    // Row commands, as the buttons run them. AppendRow posts the row being
    // edited (through the row check) and moves to the first blank row,
    // appending one when there is none.
    void AppendRow();
    bool DeleteRow();             // false (warned) for a cleared row
    // The entered rows and the whole rows the grid's height fits.
    int RealRowCount = 0;
    int PageRowCount = 0;
    // PageRowCount from the grid's height, the dialog's height cut to whole
    // rows (when shown), blank rows appended or dropped from the end.
    void AdjustGridRows();
    void EnterValue(const QString& field, const QString& text);
    // A typed check-item code (SuppCode, CustCode, DeptCode, EmpCode,
    // PartCode, WHCode, DefRefnCode, POCode, OGCode, SOCode, Project).
    void EnterCode(const QString& field, const QString& text);
    // The button of a code cell (SuppCode, CustCode, DeptCode, EmpCode,
    // WHCode, PartCode, DefRefnCode): the column's picker, made on first use
    // (the check-item picker set to DRn's class) and run by RunPicker when
    // set, else modally; on OK with a row the id, code and name take the
    // picked row's. True when a row was taken.
    bool PickCode(const QString& field);
    std::function<int(TSelListForm&)> RunPicker;
    // "导入以往未清期初": the outstanding opening payables (supplier column
    // shown) or receivables of the account and currency, one row per
    // partner; asks first.
    bool ImportOutstanding();
    // "导入期初": the rows of a workbook (TBooksSetupImportForm, run by
    // RunImportDialog when set) replace the rows; refused whole while a row
    // has a cleared amount. Nothing is stored until Save.
    bool ImportWorkbook();
    std::function<int(bookssetup::TBooksSetupImportForm&)> RunImportDialog;
    // "保存(&S)": true when saved (then accepted).
    bool Save();
    // The first failing row check's message, empty when the row passes.
    QString CheckRow() const;

    platform::ClientDataSet* cdsData = nullptr;
    platform::Decimal Totals[9];   // InitQty, Init, InitFC, YearDebit Qty/amount/FC, YearCredit Qty/amount/FC
    QToolButton* Button(const char* name) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetColumns();
    // A row with keys only, posted without the row check; the defaults
    // when it is the first blank row.
    void AppendBlank();
    void TakeDefaults();
    bool IsBlankRow() const;
    void EndEdit();
    // The current row deleted (its InitID kept for the save); false, and
    // warned, for a row with a cleared amount.
    bool RemoveRow();
    // Blank rows up to PageRowCount, or one after the entered rows while
    // editable; the first blank row with the defaults.
    void PadRows();
    void OnScroll();
    platform::ui::Grid* m_grid = nullptr;
    bool m_loading = false;
    int m_lastRow = 1;
    void ApplyAmount(platform::Field& field, const QString& text);
    QString RowWrites() const;
    void ComputeTotals();

    platform::ui::BandedGridView* m_view = nullptr;
    QString m_format;
    QList<platform::Variant> m_deleted;   // InitIDs of the deleted stored rows
    std::map<QString, TSelListForm*> m_pickers;   // by code field, children of the dialog
    platform::ui::GridStyle* CellStyle(int row, const platform::ui::GridColumn* column);
    void ShellListColumn(platform::ui::GridColumn& column, const QString& code);
    std::map<int, platform::ui::GridStyle*> m_styles;   // focused 1 | grey 2
};
