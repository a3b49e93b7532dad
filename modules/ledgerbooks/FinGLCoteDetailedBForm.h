#pragma once
// TFinGLCoteDetailedBForm ("多栏式明细账", object type 2063, module F063):
// the multi-column detailed ledger of one layout (T0200091 with its columns
// in T0200092) over a range of posting periods, a book on TGLBookForm with
// the query frame TFinGLCoteDetailedIfDBFrame in plNote and no check-item
// frame.
//
// A load (the frame's refresh, a click on "无发生额且期初为零栏不显示" or
// "包含未登帐凭证") does nothing while no layout is chosen; it reads the
// layout's columns (QX_FINDefCoteDetailedItem, "ORDER BY ColNo": column k
// is the k-th row), resolves the periods, writes CoteName and CurrName into
// the condition record, runs the three batches (GLCoteDetailedBatches::RunBatch) and reads
// #TGLCoteDetailed through QX_FINGLCoteDetailed, all in the book's load
// guard (one read snapshot; a failure shows its message and leaves an empty
// list). Each open of the list makes eight grid columns per layout column
// (GLCoteColumns.h) in the bands "借方" (5), "贷方" (6) and "余额" (7); each
// close frees those of the last open. The client pass (GLCotePass::Run)
// then builds the ledger: running balances of the ledger and of every
// column, period, transfer and cumulative rows, merged voucher lines. An
// opening row without any column amount is removed. A column side shows
// when empty columns are not hidden or its counter is not zero; a band
// shows when any column has a non-zero amount on it (the balance band only
// with "显示余额栏"). The description of the printed columns
// (cdsColumnsName) is rebuilt after every load and when the balance box
// changes, so a print holds the columns the screen shows.
//
// "查阅凭证" (also a double click and the shell's voucher action) opens the
// voucher of a line ("FAVC", mode "O", DocEntry); rows the pass added have
// no voucher. Print opens "PRTB" (mode "O", 2063, the layout name) and hands
// COLUMNSNAME, DATA, WHERE and KeyFieldName in that order.

#include "modules/bookbase/BookGrid.h"
#include "modules/bookbase/GLBookForm.h"
#include "ledger/GLCoteDetailedBatches.h"
#include "modules/ledgerbooks/GLCotePass.h"

#include <QList>
#include <QString>

class TFinGLCoteDetailedIfDBFrame;
class TQXSpeedButton;

namespace platform::ui {
class CheckBox;
class GridBand;
class GridColumn;
class GridStyle;
} // namespace platform::ui

class TFinGLCoteDetailedBForm : public TGLBookForm {
    Q_OBJECT
public:
    explicit TFinGLCoteDetailedBForm(QWidget* parent = nullptr);
    ~TFinGLCoteDetailedBForm() override;

    // ---- overrides, in slot order
    // "查阅凭证" on a row with a voucher (DocEntry ≥ 1); "sbKJDoc" follows it.
    void UpdateState() override;
    void PrepareModule(bool& canShow) override;
    // COLUMNSNAME, DATA, WHERE and KeyFieldName to "PRTB" (2063, the layout name).
    void Print() override;
    void PrintPreview() override;
    void UpdateShellActions() override;
    void ShowVoucher() override;
    // The client pass (after a first load, with a layout chosen).
    void AfterLoadData() override;
    // The query; nothing while no layout is chosen.
    void LoadData(bool reload) override;
    // The ledger is neither filtered nor set up by the user's find.
    void Find() override;
    void Setup() override;

    // ---- handlers (public for the tests)
    void btnShowDocClick();
    void ckShowBanlanceClick();
    void ckShowQtyClick();

    // ---- state of the last load
    // The layout's columns in column order (k = index + 1).
    const QList<GLCoteDetailedBatches::Column>& Columns() const { return m_columns; }
    // The counters of every column after the pass (zeros without a pass).
    const QList<GLCotePass::ColumnCounts>& Counts() const { return m_counts; }
    // The number of layout columns whose grid columns exist now.
    int VariableColumnCount() const { return m_madeColumns; }

    platform::ui::GridColumn* Column(const QString& fieldName) const;
    platform::ui::GridBand* Band(int index) const;

    // ---- components
    TFinGLCoteDetailedIfDBFrame* QueryFrame = nullptr;
    platform::ui::CheckBox* ckShowQty = nullptr;        // "显示数量及单价"
    platform::ui::CheckBox* ckShowBanlance = nullptr;   // "显示余额栏"
    platform::ui::CheckBox* ckBeingTag = nullptr;       // "无发生额且期初为零栏不显示" (BeingTag)
    platform::ui::CheckBox* ckDueTag = nullptr;         // "包含未登帐凭证" (DueTag)
    TQXSpeedButton* btnShowDoc = nullptr;               // "查阅凭证"
    platform::ClientDataSet* cdsCoteItem = nullptr;     // QX_FINDefCoteDetailedItem of the layout
    platform::ClientDataSet* cdsPeriods = nullptr;      // QX_FINPostingPeriods of the range
    platform::ClientDataSet* cdsColumnsName = nullptr;  // the printed columns' description
    platform::ClientDataSet* cdsCur = nullptr;          // the shell's CDS_DocCur

protected:
    void GridDoubleClick() override;

private:
    void BuildGrid();
    void BuildOptions();
    void DataOpened();
    void DataClosed();
    void MakeVariableColumns();
    void FreeVariableColumns();
    void InstallDisplayTexts();
    void ShowColumnsByCounts();
    void SetBalanceBandVisible(bool visible);
    void RebuildDescription();
    bool FirstLoadDone() const;
    int LayoutID() const;
    GLCoteDetailedBatches::Conditions ReadConditions() const;
    GLCotePass::Layout PassLayout() const;
    QString SystemCurrencyName() const;
    platform::ui::GridStyle* RowStyle(int row);

    bookbase::BookGrid m_grid;
    QList<platform::ui::GridColumn*> m_variable;
    QList<GLCoteDetailedBatches::Column> m_columns;
    QList<GLCotePass::ColumnCounts> m_counts;
    int m_madeColumns = 0;
    bool m_queryBeingTag = true;
    platform::ui::GridStyle* m_rowStyle = nullptr;
};
