/*
 * Configures the shared account report form for three kinds of report and adapts the parts that
 * depend on the kind. The constructor hands the base class a static description of the kind
 * (titles, columns, reading function, drill-down) and keeps the kind in m_kind. After that,
 * ShowTexts decides how the direction column reads, and AccountRowModule decides which list a row
 * opens. Both work on the current row of cdsData, so they need the report's data to be loaded.
 */
#include "modules/treasury/TreasuryDayrepBForm.h"

#include "modules/cashbank/AcctDayReport.h"
#include "modules/cashbank/LineFields.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

using platform::Field;
using cashbank::FieldText;
using Kind = TTreasuryDayrepBForm::ReportKind;

namespace {

// The columns of a kind: the daily reports' captions speak of the day, the
// funds position's of the period; the bank journal has no statement
// direction or bank flag, the funds position keeps them hidden.
std::vector<cashbank::ReportColumn> Columns(Kind kind)
{
    // The funds position covers a date range, so it takes the period captions; the other two kinds
    // take the day captions.
    const bool range = kind == Kind::FundsPosition;
    const struct {
        const char* field;
        const char* day;
        const char* period;
        int width;
    } columns[] = {{"AcctCode", "科目代码", "科目代码", 80},
                   {"FullName", "科目名称", "科目名称", 160},
                   {"CurrCode", "币种", "币种", 50},
                   {"AcctDC", "方向", "方向", 36},
                   {"YesterdayBalanceFC", "上日余额", "期初余额", 100},
                   {"TodayDebitFC", "本日借方", "本期借方", 100},
                   {"DebitRecord", "借方笔数", "借方笔数", 60},
                   {"TodayCreditFC", "本日贷方", "本期贷方", 100},
                   {"CreditRecord", "贷方笔数", "贷方笔数", 60},
                   {"TodayBalanceFC", "本日余额", "期末余额", 100},
                   {"YesterdayBalance", "上日本币余额", "期初本币余额", 100},
                   {"TodayDebit", "本日借方本币", "本期借方本币", 100},
                   {"TodayCredit", "本日贷方本币", "本期贷方本币", 100},
                   {"TodayBalance", "本日本币余额", "期末本币余额", 100},
                   {"BalanceDC", "对账单方向", "对账单方向", 60},
                   {"IsBank", "银行", "银行", 40}};
    std::vector<cashbank::ReportColumn> out;
    for (const auto& c : columns) {
        const QLatin1String field(c.field);
        const bool extra = field == QLatin1String("BalanceDC") || field == QLatin1String("IsBank");
        if (extra && kind == Kind::BankJournal)
            continue;
        // Marks the amounts and record counts by name: TodayDebitFC and DebitRecord are figures,
        // AcctCode and AcctDC are not. A new figure column must follow the same naming to be
        // treated as one.
        const bool figure = field.startsWith(QLatin1String("Yesterday")) || field.startsWith(QLatin1String("Today")) ||
                            field.endsWith(QLatin1String("Record"));
        // The last value is true just for BalanceDC and IsBank in the funds position. The bank
        // journal has already skipped both, leaving 14 of the 16 columns, and the bank statement
        // passes them with false.
        out.push_back({c.field, range ? c.period : c.day, c.width, figure, extra && range});
    }
    return out;
}

// Each description is a function-local static, built on the first call and kept to the end of the
// program, so the returned reference stays valid for as long as a form uses it.
const AcctDayReportKind& KindOf(Kind kind)
{
    static const AcctDayReportKind journal{"TreasuryDayrepBForm", 2143, "银行存款日报表", "0", "IsBank = 1", false,
                                           Columns(Kind::BankJournal), &cashbank::BankJournalDayReport, "FBJL", true};
    static const AcctDayReportKind statement{"TreasuryRDayrepBForm", 2145, "银行对账日报表", "1", "IsBank = 1",
                                             false, Columns(Kind::BankStatement), &cashbank::BankStatementDayReport,
                                             "FBJR", true};
    // Its drill-down is chosen by the row's kind (AccountRowModule).
    static const AcctDayReportKind funds{"TreasuryJournalRForm", 2149, "资金头寸表", "2", "", true,
                                         Columns(Kind::FundsPosition), &cashbank::FundsPositionReport, "", true};
    switch (kind) {
    case Kind::BankStatement:
        return statement;
    case Kind::FundsPosition:
        return funds;
    case Kind::BankJournal:
        break;
    }
    return journal;
}

} // namespace

// The base is constructed before m_kind is set, so the description has to come from the parameter
// and not from the member.
TTreasuryDayrepBForm::TTreasuryDayrepBForm(ReportKind kind) : TAcctDayReportForm(KindOf(kind)), m_kind(kind) {}

void TTreasuryDayrepBForm::ShowTexts()
{
    TAcctDayReportForm::ShowTexts();
    const bool statement = m_kind == ReportKind::BankStatement;
    // The handler runs whenever the text is wanted and reads BalanceDC and IsBank from the row
    // then current. On a bank row of the statement report BalanceDC wins if it is D or C: AcctDC =
    // D with BalanceDC = C shows 贷. Other rows keep AcctDC, and a value that is neither D nor C is
    // shown as it is.
    if (Field* f = cdsData->FindField(QStringLiteral("AcctDC")))
        f->OnGetText = [this, statement](Field& field, QString& text, bool) {
            QString dc = field.IsNull() ? QString() : field.AsString();
            if (statement && cdsData->FindField(QStringLiteral("IsBank")) &&
                cdsData->FieldByName(QStringLiteral("IsBank")).AsBoolean()) {
                const QString bank = FieldText(*cdsData, "BalanceDC");
                if (bank == u"D" || bank == u"C")
                    dc = bank;
            }
            text = dc == u"D" ? QStringLiteral("借") : dc == u"C" ? QStringLiteral("贷") : dc;
        };
}

QString TTreasuryDayrepBForm::AccountRowModule() const
{
    if (m_kind != ReportKind::FundsPosition)
        return TAcctDayReportForm::AccountRowModule();
    // A missing field and a null both count as false.
    const auto flag = [this](const char* name) {
        const Field* f = cdsData->FindField(QLatin1String(name));
        return f && !f->IsNull() && f->AsBoolean();
    };
    // IsBank is tested first, so a row with both flags opens the bank journal. A row with neither
    // gives an empty module name.
    return flag("IsBank") ? QStringLiteral("FBJL") : flag("IsCash") ? QStringLiteral("FCJL") : QString();
}
