#pragma once
// TFinGLBForm: the general ledger ("总分类账", object type 2061, module
// F061). For every account of the chosen range and every posting period of
// the chosen range it lists the opening balance (DataType 1, only at the
// account's first period), the period totals (3) and the year totals so far
// (4), each with the balance and its direction, optionally with quantities
// and foreign-currency amounts. Closed periods come from the posted
// balances, open ones from a simulated posting (GLLedgerBatches::RunBatch, which
// leaves the result in the session table #TGLBalance read back through
// QX_FINGLLedgerFolio). Parent accounts carry the totals of their
// descendants; each period row lists the voucher numbers of the period.
//
// The form is a TGLBookForm with the query frame TFinGLIfDBFrame in
// plNote. A load runs the batches and the provider read in the book guard;
// the client pass (AfterLoadData) numbers the account/month groups (IID,
// for the alternating background) and writes the names the opening rows
// show: indented by one U+3000 per level below BaseLevel, the code in
// front where the name lacks it. The grid shows code and name only on the
// opening rows, the row kinds and directions as texts, the line-currency
// amounts in their currency's format; inner accounts are drawn in navy
// lightened by level (not for a single account), a balance on the side
// opposite to the account's normal side is underlined.
//
// "明细账" (btnShow, or a double click) opens the detailed ledger F062 with
// the conditions of the last load, the row's account as begin account and
// its period as both ends. Print hands the rows to "PRTB" with the
// conditions and the key field RowID. Closing drops #TGLBalance.
//
// "批量打印" (btnDocPrint) prints the general ledgers of an account range in
// one job (bookbase::RunBatchPrint): the range dialog (GLPrintRange::AskRange)
// proposes period 1 to the ledger's end period in its begin year, levels 1
// to 1 and the record's OnlyIsNode; the range is computed ONCE (one
// GLLedgerBatches::RunBatch over the accounts of the range and their subtrees,
// the dialog's periods and options) and split by account: each account of
// the list (QX_BMListAccounting, the dialog's order) gets exactly the rows a
// run of the ledger for that account alone gives (its own rows, the group
// numbers IID counted from 1 for it), and the account is printed when it
// has rows, or without rows unless "不打印无发生额的科目" is ticked.

#include "modules/bookbase/BookGrid.h"
#include "modules/bookbase/GLBookForm.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace bookbase {
class PrintGroups;
}
namespace GLPrintRange {
struct Range;
}

class TFinGLIfDBFrame;
class TQXSpeedButton;

namespace platform::ui {
class CheckBox;
class GridBand;
class GridColumn;
class GridStyle;
} // namespace platform::ui

class TFinGLBForm : public TGLBookForm {
    Q_OBJECT
public:
    explicit TFinGLBForm(QWidget* parent = nullptr);
    ~TFinGLBForm() override;

    // ---- overrides, in slot order
    // btnShow is enabled on a row whose period is not before the first GL period.
    void UpdateState() override;
    // A mode beginning with "O" and a value: the value is a condition
    // record's XML, loaded into the frame, which runs the query.
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    void PrepareModule(bool& canShow) override;
    // The rows, the conditions and "RowID" to "PRTB" (2061, "总分类账").
    void Print() override;
    // ckFullName follows the FullName column the restored layout shows.
    void DataLoaded() override;
    // The client pass: IID groups and the names of the opening rows.
    void AfterLoadData() override;
    // The query cycle; also the frame's refresh.
    void LoadData(bool reload) override;

    // ---- the form's own steps (public for the shell's handlers and tests)
    // ckShowQty: the quantity columns shown or hidden, the amount columns
    // placed and captioned after them.
    void ApplyQtyColumns();
    // ckFullName: the full name in place of code and name, or the reverse.
    void ApplyFullName();
    // "明细账": the detailed ledger of the focused row.
    void ShowDetailedLedger();
    // "批量打印": the batch print of an account range (see the header comment).
    void btnDocPrintClick();

    // The @AcctWhere of a batch print's one computation: the accounts of the
    // range [beginLevelCode, endLevelCode + "A"] and the subtrees of
    // coveringLevelCodes (the listed accounts above the end account, whose
    // subtrees reach past the range), as the frame's fragment writes a range
    // (leaf and frozen restrictions in front); level codes quoted.
    static QString PrintAcctWhere(const QString& beginLevelCode, const QString& endLevelCode,
                                  const QStringList& coveringLevelCodes, bool onlyIsNode, bool frozen);

    // The name an opening row shows in FullName (and, for a leaf-only
    // query, in AcctName): see the header comment.
    struct RowNames {
        QString acctName;
        QString fullName;
    };
    static RowNames OpeningNames(const QString& code, const QString& acctName, const QString& fullName, int levels,
                                 int baseLevel, bool onlyLeafAccounts);
    // The text of the column "摘要" for a row kind and its period number.
    static QString DataTypeText(const QString& dataType, int periodNo);
    // "借", "贷", else "平".
    static QString DirectionText(const QString& dc);

    // ---- fields
    TFinGLIfDBFrame* QueryFrame = nullptr;   // its cdsWhere is the browse form's WhereDataSet
    bool SingleAccount = false;
    int BaseLevel = 1;
    bool OnlyLeafAccounts = false;

    // ---- components
    QWidget* pnlTool = nullptr;
    TQXSpeedButton* btnShow = nullptr;
    TQXSpeedButton* btnDocPrint = nullptr;              // "批量打印"
    platform::ClientDataSet* cdsAccount = nullptr;      // the accounts of a batch print (QX_BMListAccounting)
    platform::ui::CheckBox* ckShowQty = nullptr;
    platform::ui::CheckBox* ckFullName = nullptr;
    platform::ui::CheckBox* ckBeingTag = nullptr;
    platform::ui::CheckBox* ckBeingBalanceTag = nullptr;
    platform::ui::CheckBox* ckDueTag = nullptr;

    platform::ui::GridColumn* Column(const QString& fieldName) const;
    platform::ui::GridBand* Band(int index) const;

protected:
    void GridDoubleClick() override;

private:
    void BuildGrid();
    void BuildOptions();
    void SetYearCaption();
    void ApplyCurrencyColumns();
    void InstallDisplayTexts();
    platform::ui::GridStyle* CellStyle(int row, const platform::ui::GridColumn* column);
    void CollectLedgers(const GLPrintRange::Range& range, bookbase::PrintGroups& groups);

    bookbase::BookGrid m_grid;
    QHash<quint32, platform::ui::GridStyle*> m_styles;
};
