#pragma once
// The query-condition frame of the account daily report. The form creates
// it in its filter panel, copies its font into it, sets OnRefresh to its
// data load and calls InitFrame once. Everything a run needs is in the
// one-row condition record cdsWhere: the account range with its display
// levels (the shared account popup), the currency ("ALLCUR" "(综合本位币)"
// first), the date range (by default the dates of the current GL period,
// GLNowPostingFrom/GLNowPostingTo of CDS_SysInitInfo) and the flags the
// form's check boxes write.
//
// ResolvePeriods turns the dates into periods: the begin period is the one
// whose PostingFrom is the latest on or before BeginDate, moved to the GL
// start period when it lies before it (the date stays: the batches test
// voucher dates against it); the end period is the lowest PeriodID whose
// PostingTo is on or after EndDate. No begin period: "输入开始日期无效。";
// no end period or an end date before the begin date: "输入结束日期无效。";
// the focus goes to the date concerned.
//
// The form takes one value (Conditions, GLFrameConditions.h) with the four
// condition texts (every level code a quoted literal with its quotes
// doubled, GLAccountRangeText.h):
//   query.acctWhere  @AcctWhere, on the chart of accounts joined as TA;
//   query.docWhere   @DocWhere, on voucher lines (TA, TV the header):
//                    the account text, " AND (TV.DueTag = 1)" when
//                    unposted vouchers are left out;
//   levelWhere       the display condition on the result rows;
//   balanceRowWhere  the row filter for rows without an account code.
//
// A typed account code is taken when exactly that code is in the filtered
// list, else refused with "输入科目代码无效。".

#include "modules/glqueryframes/GLAccountRangeFrame.h"
#include "modules/glqueryframes/GLFrameConditions.h"

#include <functional>

class QDate;
class TQXSpeedButton;

namespace platform::ui {
class DateEdit;
class PopupEdit;
} // namespace platform::ui

class TFinGLDailyIfDBFrame : public TGLAccountRangeFrame {
    Q_OBJECT
public:
    explicit TFinGLDailyIfDBFrame(QWidget* parent = nullptr);
    ~TFinGLDailyIfDBFrame() override;

    // ---- controls (the account range's and the currency's in the base)
    platform::ui::PopupEdit* edBeginAcctCode = nullptr;   // shows BeginAcctName
    platform::ui::PopupEdit* edEndAcctCode = nullptr;     // shows EndAcctName
    platform::ui::DateEdit* edBeginDate = nullptr;        // BeginDate
    platform::ui::DateEdit* edEndDate = nullptr;          // EndDate
    TQXSpeedButton* btnRefresh = nullptr;
    QWidget* plAcctPopop = nullptr;                       // the popup: grid and plAcctIF
    QWidget* plAcctIF = nullptr;                          // levels, leaf and frozen options

    // The form's data load, raised with true.
    std::function<void(bool)> OnRefresh;

    void InitFrame();
    // Throws platform::Error with the message to show.
    void ResolvePeriods();
    // The condition texts of the record as it stands.
    glqueryframes::FrameConditions Conditions() const;

    // The begin account focuses the end edit, the end account the begin date.
    void TakeBeginAccount() override;
    void TakeEndAccount() override;
    void btnRefreshClick();

protected:
    void RangeCompleted() override;

private:
    void BuildControls();
    void CurrencyChanged();
    QDate DateOf(const char* field) const;
};
