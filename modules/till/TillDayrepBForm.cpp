/*
 * Describes the cash day report to the shared report form, which does the computing and display.
 * CashDayKind holds the caption, account filter and columns and refers to CashDayReport, which
 * names the data sources.
 */
#include "modules/till/TillDayrepBForm.h"

#include "modules/cashbank/AcctDayReport.h"

// The same side fills both places of the spec. Being static, the spec outlives the call, so the
// returned reference stays valid.
const cashbank::ReportSpec& till::CashDayReport()
{
    static const cashbank::ReportSide side{QStringLiteral("QX_TillAccountPost"), QStringLiteral("Balance"),
                                           QStringLiteral("QX_TillJournalPeriodSum"), false, QStringLiteral("AcctDC")};
    static const cashbank::ReportSpec spec{side, side, true};
    return spec;
}

namespace {

const AcctDayReportKind& CashDayKind()
{
    // "明细账" stays on over the subtotals and the total too: there it opens
    // nothing (they have no account code).
    static const AcctDayReportKind kind{
        "TillDayrepBForm",
        2153,
        "现金日报表",
        "0",
        "IsCash = 1",
        false,
        {{"AcctCode", "科目代码", 80, false},          {"FullName", "科目名称", 160, false},
         {"CurrName", "币种", 60, false},             {"YesterdayBalanceFC", "上日余额", 100, true},
         {"TodayDebitFC", "本日借方", 100, true},      {"DebitRecord", "借方笔数", 60, true},
         {"TodayCreditFC", "本日贷方", 100, true},     {"CreditRecord", "贷方笔数", 60, true},
         {"TodayBalanceFC", "本日余额", 100, true},    {"YesterdayBalance", "上日本币余额", 100, true},
         {"TodayDebit", "本日借方本币", 100, true},     {"TodayCredit", "本日贷方本币", 100, true},
         {"TodayBalance", "本日本币余额", 100, true}},
        &till::CashDayReport,
        "FCJL",
        false};
    return kind;
}

} // namespace

// The description is built on first use, so the base constructor gets it complete whatever the
// initialization order of other units.
TTillDayrepBForm::TTillDayrepBForm() : TAcctDayReportForm(CashDayKind()) {}
