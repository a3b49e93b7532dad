#pragma once
// The cashier's account reports over QX_FINAcctTodayReport, one form on
// three kinds:
//
// - TTreasuryDayrepBForm (module "FBJD", object type 2143, "银行存款日报表"):
//   every bank account and currency on one day ("统计日期"), read from the
//   bank journal; a double click opens "FBJL" for the row and the day;
// - TTreasuryRDayrepBForm (module "FBJE", 2145, "银行对账日报表"): the same
//   from the bank statement (its closings, opening and direction
//   BalanceDC); drill-down "FBJR";
// - TTreasuryJournalRForm (module "FBJP", 2149, "资金头寸表"): every cash
//   and bank account over a date range ("查阅期间", the current period at
//   start), bank rows from the bank journal and the others from the cash
//   journal; drill-down "FBJL" for bank rows, "FCJL" for cash rows.
//
// The figures, the currency subtotals "小计" and the grand total "总计" are
// cashbank/AcctDayReport.h's; nothing is written to the server. The
// drill-down hands the list the "S:W" packet of a one-row table (account,
// currency, range). The report has no user sort or filter.

#include "framework/QXBrowseForm.h"

class QTimer;
class QToolButton;
class TDateifFrame;

namespace cashbank {
struct ReportSpec;
}

namespace platform::ui {
class DateEdit;
class GridView;
} // namespace platform::ui

class TTreasuryDayrepBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    enum class ReportKind { BankJournal, BankStatement, FundsPosition };
    TTreasuryDayrepBForm() : TTreasuryDayrepBForm(ReportKind::BankJournal) {}
    explicit TTreasuryDayrepBForm(ReportKind kind);
    ~TTreasuryDayrepBForm() override;

    void PrepareModule(bool& canShow) override;
    void AfterLoadData() override;
    void UpdateShellActions() override;
    void SortBy() override {}
    void Find() override {}

    void UpdateState();
    // The drill-down of the focused account row.
    void ShowDetail();
    // The module the focused row drills down to (empty: none).
    QString DetailModule() const;
    // The report's days.
    QDate FirstDay() const;
    QDate LastDay() const;

    QToolButton* Button(const char* name) const;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsWhere = nullptr;
    platform::ClientDataSet* cdsTemp = nullptr;
    platform::ui::DateEdit* edToday = nullptr;   // the daily reports
    TDateifFrame* DateFrame = nullptr;           // the funds position
    platform::ui::GridView* grdData = nullptr;
    QTimer* Timer = nullptr;

private:
    bool IsFunds() const { return m_kind == ReportKind::FundsPosition; }
    const cashbank::ReportSpec& Spec() const;
    void ShowTexts();

    ReportKind m_kind;
    bool m_prepared = false;
};

class TTreasuryRDayrepBForm : public TTreasuryDayrepBForm {
    Q_OBJECT
public:
    TTreasuryRDayrepBForm() : TTreasuryDayrepBForm(ReportKind::BankStatement) {}
};

class TTreasuryJournalRForm : public TTreasuryDayrepBForm {
    Q_OBJECT
public:
    TTreasuryJournalRForm() : TTreasuryDayrepBForm(ReportKind::FundsPosition) {}
};
