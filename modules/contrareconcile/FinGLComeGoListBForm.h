#pragma once
// TFinGLComeGoListBForm ("往来对账单", object type 2042, module F042): the
// statement of one current account and one check item over a range of GL
// periods, in one currency or in all ("ALLCUR", amounts in the system
// currency), a book on TGLBookForm with TFinGLComeGoListIfDBFrame in plNote.
//
// A load (the frame's refresh, "显示每日合计", "包含未登帐凭证") needs an
// account and the frame's CheckConditions; it resolves the periods, writes
// CurrName and ItemTypeDesc into the record, takes the balance side
// (BeginAcctDC) and the display currency, and reads the voucher lines of
// QX_FinGLComeGoList under ComeGoStatementSql::ListWhere in period, date,
// tax date, voucher and line order. AfterLoadData then runs the opening
// batch (read through QX_FINAcctCBalance and dropped) and builds the
// statement on the client (ComeGoStatementRows::Apply): opening row, running
// balance with its side, day ("显示每日合计"), period and year-to-date
// totals. Batch and list read run in one read snapshot (the base's load
// guard); any failure, an error of the opening batch included, shows its
// message and leaves the list empty. An unknown begin or end period is told
// before the load starts and leaves the list as it was.
//
// The line-currency columns show for one currency other than the system
// currency. "查阅凭证" (and a double click while it is enabled) opens the
// row's voucher by its object type's module, "原始凭证" the voucher's source
// document; added rows open nothing.

#include "modules/bookbase/GLBookForm.h"

#include "modules/bookbase/BookGrid.h"
#include "modules/contrareconcile/FinGLComeGoListRows.h"

class TFinGLComeGoListIfDBFrame;
namespace platform::ui {
class CheckBox;
class GridColumn;
class GridStyle;
} // namespace platform::ui

class TFinGLComeGoListBForm : public TGLBookForm {
    Q_OBJECT
public:
    explicit TFinGLComeGoListBForm(QWidget* parent = nullptr);
    ~TFinGLComeGoListBForm() override;

    // ---- overrides
    void PrepareModule(bool& canShow) override;
    // The base's reload on show only until the form was first left.
    void ShowModule(bool& canShow) override;
    // The argument is ignored: every load resolves the periods anew.
    void LoadData(bool interactive) override;
    void AfterLoadData() override;
    // "查阅凭证" for a row of a voucher, "原始凭证" for one with a source.
    void UpdateState() override;
    // Also "sbDemandList" and "sbFind" off.
    void UpdateShellActions() override;
    void ShowVoucher() override;
    void Find() override;
    // ItDesc is the line account's description here, not the item's: its
    // caption stays "科目描述" after the base's item captions.
    void RestoreLayout(const QString& layoutNo, bool restoreColumns, bool restoreSizes) override;

    // ---- handlers (public for the tests)
    void btnShowDocClick();
    void btnRefDocClick();

    // ---- components
    TFinGLComeGoListIfDBFrame* frame = nullptr;
    platform::ui::CheckBox* ckDueTag = nullptr;       // "包含未登帐凭证" (DueTag)
    platform::ui::CheckBox* ckShowDaySum = nullptr;   // "显示每日合计"
    TQXSpeedButton* btnShowDoc = nullptr;             // "查阅凭证"
    TQXSpeedButton* btnRefDoc = nullptr;              // "原始凭证"
    TQXSpeedButton* btnShowGL = nullptr;              // "总账", hidden
    TQXSpeedButton* btnShowDetail = nullptr;          // "明细账", hidden
    platform::ClientDataSet* cdsCur = nullptr;        // the shell's CDS_DocCur
    platform::ClientDataSet* cdsPeriods = nullptr;    // QX_FINPostingPeriods of the range
    platform::ClientDataSet* cdsInitBalance = nullptr;   // QX_FINAcctCBalance

    // What the last load took.
    const ComeGoStatementRows::Book& LastBook() const { return m_book; }
    platform::ui::GridColumn* Column(const char* fieldName) const;

protected:
    void GridDoubleClick() override;
    void changeEvent(QEvent* event) override;

private:
    void BuildColumns();
    void BuildTools();
    void InstallDisplayTexts() override;
    // The display currency of the record (its code, decimals and format).
    void ChooseDisplayCurrency();
    // Line-currency columns for one foreign currency; true when changed.
    bool ArrangeCurrencyColumns();
    void OpenDocument(const char* typeField, const char* entryField);
    QString DisplayNumber(double value, const QString& format);

    bookbase::BookGrid m_grid;
    ComeGoStatementRows::Book m_book;
    bool m_left = false;   // the form was deactivated once
};
