#pragma once
// TFinGLDetailedBForm ("明细分类账", object type 2062, module F062): the
// detailed ledger of one account and every account below it, a book on
// TGLBookForm with the query frame TFinGLDetailedIfDBFrame in plNote.
//
// A refresh (LoadData(true): the frame's refresh button, its account timer,
// a currency change, the option boxes, a record handed over with "O:...")
// resolves the periods, takes the balance side (BeginAcctDC) and the book
// currency, sets the list condition (GLDetailedBatches::FilterWhere) and reads the
// voucher lines of QX_FINVoucherBaseList in period, date and voucher order.
// AfterLoadData then reads the opening figures (the opening batch, read
// through QX_FINAcctCBalance and dropped) and builds the ledger on the client
// (GLDetailedPass::Run): opening row, running balance with its direction,
// daily ("显示每日合计"), period and year-to-date totals, prices. Batches and
// list read run in one read snapshot (the base's load guard); any failure,
// an error of the opening batch included, shows its message and leaves an
// empty list.
//
// Columns follow the currency mode: "(综合本位币)" or the system currency
// shows base amounts only; "(所有货币)" adds the line's currency, rate and
// line-currency amount; a foreign currency shows the line-currency debit,
// credit and balance beside the base amounts ("本位币"). "显示数量及单价"
// shows units, prices and quantities without reloading.
//
// Drill-down: "查阅凭证" (and a double click on a line) opens the voucher by
// its object type's module, "原始凭证" the source document, "总账" the general
// ledger (F061, "O:GLDetailed") with the conditions of the last load, whose
// "ALLCUR_A" becomes "ALLCUR". Added rows open nothing.
//
// Printing: Print hands the ledger on screen to "PRTB" as one group with
// cdsOpenWhere as "WHERE". "批量打印" (btnDocPrint) prints the ledgers of an
// account range in one job (bookbase::RunBatchPrint): the range dialog
// (GLPrintRange::AskRange) proposes period 1 of the begin year to the ledger's
// end period, levels 1 to 2 and leaf accounts only. The range is read once:
// one opening batch for every account of the list (QX_BMListAccounting, the
// dialog's order) and one read of the lines of all their subtrees, split on
// the client by account type and level-code prefix (a line goes to its
// account and to every listed ancestor). Each account's rows then get the
// pass with its own balance side and book currency (as its own refresh
// would take them), so its group is what its own load gives; it is printed
// when its ledger has more than three rows (it had lines);
// else unless "不打印无发生额的科目" is ticked, and with
// "不打印无发生额且余额为零的科目" only when its opening balance is not zero.
// "WHERE" is the frame's condition record, the user's again after the run.

#include "modules/bookbase/GLBookForm.h"

#include "modules/ledgerbooks/GLDetailedPass.h"
#include "platform/core/Decimal.h"

class TFinGLDetailedIfDBFrame;
namespace bookbase {
class PrintGroups;
}
namespace GLPrintRange {
struct Range;
}
namespace platform::ui {
class CheckBox;
class GridColumn;
class GridStyle;
} // namespace platform::ui

class TFinGLDetailedBForm : public TGLBookForm {
    Q_OBJECT
public:
    explicit TFinGLDetailedBForm(QWidget* parent = nullptr);
    ~TFinGLDetailedBForm() override;

    // ---- overrides
    // "查阅凭证" for a row with an object type, "原始凭证" for one with a
    // source document; the shell's "sbKJDoc" follows "查阅凭证".
    void UpdateState() override;
    // A kind beginning with "O" and a non-empty text: the condition record
    // (XML) for the frame, which loads it and refreshes.
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    void PrepareModule(bool& canShow) override;
    // The ledger as shown to "PRTB" (the base's hand-over, key "RowID").
    void Print() override;
    void PrintPreview() override;
    void UpdateShellActions() override;
    void ShowVoucher() override;
    void AfterLoadData() override;
    // true: an interactive refresh (periods resolved, CurrName written,
    // currency columns arranged); false: a reload with the record as it is.
    // Nothing while no account is chosen.
    void LoadData(bool interactive) override;
    // The ledger is neither filtered nor sorted by the user.
    void Find() override;
    void Setup() override;

    // ---- handlers (public for the tests)
    void btnShowDocClick();
    void btnShowRefClick();
    void btnShowClick();
    void ckShowQtyClick();
    void btnDocPrintClick();

    // ---- components
    TFinGLDetailedIfDBFrame* frame = nullptr;
    platform::ui::CheckBox* ckDueTag = nullptr;         // "包含未登帐凭证" (DueTag)
    platform::ui::CheckBox* ckIsOffsetting = nullptr;   // "依据对方科目多条显示" (IsOffsetting)
    platform::ui::CheckBox* ckShowDaySum = nullptr;     // "显示每日合计"
    platform::ui::CheckBox* ckShowQty = nullptr;        // "显示数量及单价"
    TQXSpeedButton* btnShowDoc = nullptr;               // "查阅凭证"
    TQXSpeedButton* btnShowRef = nullptr;               // "原始凭证"
    TQXSpeedButton* btnShow = nullptr;                  // "总账"
    TQXSpeedButton* btnDocPrint = nullptr;              // "批量打印"
    platform::ClientDataSet* cdsAccount = nullptr;      // the accounts of a batch print (QX_BMListAccounting)
    platform::ClientDataSet* cdsBatchLines = nullptr;   // the lines of a batch print's range (QX_FINVoucherBaseList)
    platform::ClientDataSet* cdsCur = nullptr;          // the shell's CDS_DocCur
    platform::ClientDataSet* cdsPeriods = nullptr;      // QX_FINPostingPeriods of the range
    platform::ClientDataSet* cdsInitBalance = nullptr;  // QX_FINAcctCBalance

    // What the last load took: the balance side and the book currency.
    const QString& Direction() const { return m_direction; }
    const QString& BookCurrency() const { return m_currCode; }
    platform::ui::GridColumn* Column(const char* fieldName) const;

protected:
    void GridDoubleClick() override;

private:
    void BuildColumns();
    void CollectLedgers(const GLPrintRange::Range& range, bookbase::PrintGroups& groups);
    void BuildTools();
    // The book currency for the record's CurrCode and the account's currency.
    void ChooseBookCurrency(const QString& acctCurr);
    // The posting periods begin..end (cdsPeriods).
    QList<GLDetailedPass::Period> ReadPeriods(int begin, int end);
    // The pass's book from the record and the last ChooseBookCurrency.
    GLDetailedPass::Book MakeBook(const QString& umName, const QString& acctName, const QString& acctCode) const;
    void InstallDisplayTexts() override;
    // The currency columns for the record's CurrCode; true when changed.
    bool ArrangeCurrencyColumns();
    // The base amounts in the debit/credit bands or in "发生金额".
    void ArrangeAmountBands();
    void OpenDocument(const char* typeField, const char* entryField);
    bool ColumnVisible(const char* fieldName) const;
    void ShowColumns(std::initializer_list<const char*> fields, bool visible);
    QString DisplayNumber(double value, const QString& format);

    platform::ClientDataSet* m_frameCurrencies = nullptr;   // the copy handed to the frame
    QString m_direction;
    QString m_currCode;
    platform::Decimal m_fixRate;
    int m_priceDigits = 2;
    QString m_formatStr;
    bool m_offsetting = false;
    // The command text of the last load read without the ORDER BY (the
    // ledger's own order): AfterLoadData orders the rows of such a read.
    QString m_unorderedRead;
};
