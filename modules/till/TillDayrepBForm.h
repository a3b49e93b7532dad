#pragma once
// TTillDayrepBForm (module "FCJD", object type 2153, "现金日报表", "查阅"):
// every cash account and currency on one day ("统计日期 - "): the balance
// at the end of the day before, the day's receipts and payments with their
// line counts and the balance at the end of the day, in the account's
// currency and in local money; a "小计" row per currency and the "总计" in
// local money. The figures are cashbank/AcctDayReport.h's over the cash
// journal (opening from the latest cashier closing before the day, else
// the account's opening); AppendCurrencyTotals and BlankZeroFigures are
// that engine's. "明细账" or a double click opens the cash journal
// ("FCJL", "S:W") of the focused account for the day; nothing is written.

#include "framework/QXBrowseForm.h"

class QTimer;
class QToolButton;

namespace cashbank {
struct ReportSpec;
}
namespace till {
// The cash journal's figures: openings from the journal closings or the
// account row, the cash journal's sums per period (opening items count).
const cashbank::ReportSpec& CashDayReport();
} // namespace till

namespace platform::ui {
class DateEdit;
class GridView;
} // namespace platform::ui

class TTillDayrepBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    TTillDayrepBForm();
    ~TTillDayrepBForm() override;

    void PrepareModule(bool& canShow) override;
    void AfterLoadData() override;
    void UpdateShellActions() override;
    void SortBy() override {}
    void Find() override {}

    void UpdateState();
    // "明细账": the cash journal of the focused account row and the day.
    void ShowDetail();
    QDate ReportDate() const;
    QToolButton* Button(const char* name) const;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsWhere = nullptr;
    platform::ClientDataSet* cdsTemp = nullptr;
    platform::ui::DateEdit* edToday = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QTimer* Timer = nullptr;

private:
    bool m_prepared = false;
};
