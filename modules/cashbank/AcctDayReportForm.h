#pragma once
// TAcctDayReportForm: the cashier's account report over
// QX_FINAcctTodayReport, one list form under the cash daily report (till)
// and the bank journal and bank statement daily reports and the funds
// position (treasury). Each names its differences in an AcctDayReportKind:
// its type, texts and layout, the accounts it shows, one day ("统计日期 - ")
// or a date range (TDateifFrame), its columns, its figures
// (cashbank/AcctDayReport.h's ReportSpec) and the list its "明细账" opens.
//
// The form holds the toolbar with "明细账", the data sets (cdsData on the
// provider, cdsWhere the printed condition, cdsTemp the drill-down's
// one-row packet), the date strip, the report grid and its colours, the row
// timer and the reload on a new day. After a load it fills the figures,
// the currency subtotals "小计" and the grand total "总计"; nothing is
// written to the server. The report has no user sort or filter.

#include "framework/QXBrowseForm.h"
#include "modules/cashbank/CashierListParts.h"

#include <vector>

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

struct AcctDayReportKind {
    const char* objectName;
    int objType;
    const char* title;
    const char* layoutNo;
    // The accounts listed ("IsCash = 1", "IsBank = 1"; empty: every one).
    const char* fixedWhere;
    // A date range in place of one day.
    bool range;
    std::vector<cashbank::ReportColumn> columns;
    const cashbank::ReportSpec& (*spec)();
    // The list "明细账" opens for an account row; the subtotals and the
    // total have none.
    const char* detailModule;
    // "明细账" is on only on an account's own row (CAccountID > 0), off on
    // the subtotals and the total; else on any row of a filled report.
    bool detailOnAccountRowsOnly;
};

class TAcctDayReportForm : public TChildBrowseForm {
    Q_OBJECT
public:
    explicit TAcctDayReportForm(const AcctDayReportKind& kind);
    ~TAcctDayReportForm() override;

    void PrepareModule(bool& canShow) override;
    void AfterLoadData() override;
    void UpdateShellActions() override;
    void SortBy() override {}
    void Find() override {}

    void UpdateState();
    // The drill-down of the focused account row: DetailModule() on the
    // row's account, currency and the report's days.
    void ShowDetail();
    // The module the focused row drills down to (empty: none, as on the
    // subtotals and the total, which have no account code).
    QString DetailModule() const;
    // The report's days (one day: both the same).
    QDate FirstDay() const;
    QDate LastDay() const;

    QToolButton* Button(const char* name) const;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsWhere = nullptr;
    platform::ClientDataSet* cdsTemp = nullptr;
    platform::ui::DateEdit* edToday = nullptr;   // one day
    TDateifFrame* DateFrame = nullptr;           // a range
    platform::ui::GridView* grdData = nullptr;
    QTimer* Timer = nullptr;

protected:
    // The figures' display texts after a load (ShowFigureTexts).
    virtual void ShowTexts();
    // The drill-down of the focused row, which has an account code: the
    // kind's detailModule.
    virtual QString AccountRowModule() const;

private:
    const AcctDayReportKind& m_kind;
    bool m_prepared = false;
};
