// The cash daily report (TTillDayrepBForm) and the cash and ledger
// collation (TTillCollateBForm) against an in-process server on SQLite and
// PostgreSQL: balances from a closing or an opening, the day's figures and
// counts, a credit-side account, currency subtotals and the grand total,
// no accounts, a new date; the collation's rows with the count sheets of
// the day before and of the last day, and exact differences.

#include "modules/till/TillCollateBForm.h"
#include "modules/till/TillDayrepBForm.h"
#include "modules/till/tests/TillFixture.h"

#include "framework/common/pickers/DateifFrame.h"
#include "platform/core/DateTime.h"
#include "platform/ui/Editors.h"

#include <QDir>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;
using namespace tilltest;

namespace {

class TillReports : public TillFixture {
protected:
    void SetUp() override
    {
        TillFixture::SetUp();
        if (IsSkipped())
            return;
        for (int type : {2153, 2155, 2152})
            env->GrantRight(type);
        Relogin();
        SetSessionPeriods(2, 2);
    }
    void Line(int id, int acct, const char* cur, const char* date, int period, const char* dc, const char* amount,
              const char* local = nullptr)
    {
        const bool debit = QLatin1String(dc) == u"D";
        const QString fc = QLatin1String(amount), lc = QLatin1String(local ? local : amount);
        Exec(QStringLiteral("INSERT INTO T0211200 (JournalID, ItAcctID, ItCur, DocDate, DocPeriodID, ItDC, ItDebitFC, "
                            "ItDebit, ItCreditFC, ItCredit, ItTotalFC) VALUES (%1, %2, '%3', '%4', %5, '%6', %7, %8, %9, %10, %11)")
                 .arg(id)
                 .arg(acct)
                 .arg(QLatin1String(cur), QLatin1String(date))
                 .arg(period)
                 .arg(QLatin1String(dc), debit ? fc : QStringLiteral("NULL"), debit ? lc : QStringLiteral("NULL"),
                      debit ? QStringLiteral("NULL") : fc, debit ? QStringLiteral("NULL") : lc, fc));
    }
    static QString Text(const ClientDataSet& ds, const char* f) { return ds.FieldByName(QLatin1String(f)).AsString(); }
    static double Value(const ClientDataSet& ds, const char* f) { return ds.FieldByName(QLatin1String(f)).AsFloat(); }
    static bool Empty(const ClientDataSet& ds, const char* f) { return ds.FieldByName(QLatin1String(f)).IsNull(); }
    std::unique_ptr<TTillDayrepBForm> Report(const QDate& day)
    {
        auto form = std::make_unique<TTillDayrepBForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        form->edToday->SetEditValue(Variant(platform::DateTime::FromDate(day)));
        form->LoadData(true);
        return form;
    }
};

// 1000 at the close of January, 300 − 100 in February before the day:
// 1200; 50 received and 20 paid on the day: 1230 with one line each. A
// dollar account and a credit-side account; one subtotal per currency,
// the grand total last in local money; a new date reads every row again.
TEST_P(TillReports, DailyReport)
{
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, FormatStr, BeginPeriod, LastPeriod, IsStop, "
         "Balance, BalanceFC) VALUES (1, 6, 'RMB', 'D', 2, ',0.00', 1, 2, 0, 999, 999), "
         "(2, 7, 'USD', 'D', 2, ',0.00', 2, 2, 0, 68.32, 10), (3, 8, 'RMB', 'C', 2, ',0.00', 2, 2, 0, 500, 500)");
    Exec("INSERT INTO T0211002 (CBalanceID, PeriodID, AcctID, CurrCode, Balance, BalanceFC, CashierPost) "
         "VALUES (1, 1, 6, 'RMB', 1000, 1000, 1)");
    Exec("UPDATE T0102000 SET CashierPost = 1 WHERE PeriodID = 1");
    Line(1, 6, "RMB", "2026-01-20", 1, "D", "7");   // before the closing: not counted again
    Line(2, 6, "RMB", "2026-02-03", 2, "D", "300");
    Line(3, 6, "RMB", "2026-02-04", 2, "C", "100");
    Line(4, 6, "RMB", "2026-02-10", 2, "D", "50");
    Line(5, 6, "RMB", "2026-02-10", 2, "C", "20");
    Line(6, 7, "USD", "2026-02-02", 2, "D", "5", "34.16");   // the opening period counts (>=)
    Line(7, 8, "RMB", "2026-02-05", 2, "D", "30");          // credit side: 500 − 30
    auto form = Report(QDate(2026, 2, 10));
    ClientDataSet& d = *form->cdsData;
    QStringList names;
    for (d.First(); !d.Eof(); d.Next())
        names << Text(d, "AcctName");
    EXPECT_EQ(names, (QStringList{QStringLiteral("现金"), QStringLiteral("外币现金"), QStringLiteral("小计"),
                                  QStringLiteral("美元现金"), QStringLiteral("小计"), QStringLiteral("总计")}));
    ASSERT_TRUE(d.Locate(QStringLiteral("CAccountID"), Variant(1)));
    EXPECT_DOUBLE_EQ(Value(d, "YesterdayBalance"), 1200);
    EXPECT_DOUBLE_EQ(Value(d, "TodayDebit"), 50);
    EXPECT_DOUBLE_EQ(Value(d, "TodayCredit"), 20);
    EXPECT_DOUBLE_EQ(Value(d, "TodayBalance"), 1230);
    EXPECT_EQ(d.FieldByName(QStringLiteral("DebitRecord")).AsInteger(), 1);
    EXPECT_EQ(d.FieldByName(QStringLiteral("CreditRecord")).AsInteger(), 1);
    ASSERT_TRUE(d.Locate(QStringLiteral("CAccountID"), Variant(3)));
    EXPECT_DOUBLE_EQ(Value(d, "TodayBalance"), 470);
    EXPECT_TRUE(Empty(d, "TodayDebit"));
    ASSERT_TRUE(d.Locate(QStringLiteral("CAccountID"), Variant(2)));
    EXPECT_DOUBLE_EQ(Value(d, "YesterdayBalanceFC"), 15);
    EXPECT_DOUBLE_EQ(Value(d, "YesterdayBalance"), 102.48);
    d.Last();
    EXPECT_EQ(Text(d, "AcctName"), QStringLiteral("总计"));
    EXPECT_DOUBLE_EQ(Value(d, "TodayBalance"), 1230 + 470 + 102.48);
    EXPECT_DOUBLE_EQ(Value(d, "TodayBalanceFC"), Value(d, "TodayBalance"));
    EXPECT_TRUE(form->Button("btnShow")->isEnabled());
    // Unlike the bank reports, "明细账" stays on over the total; it opens nothing there.
    form->UpdateState();
    EXPECT_TRUE(form->Button("btnShow")->isEnabled());
    EXPECT_EQ(form->DetailModule(), QString());
    d.First();
    EXPECT_EQ(form->DetailModule(), QStringLiteral("FCJL"));
    form->resize(1100, 360);
    form->grab().save(QDir::current().filePath(QStringLiteral("TillDayrepBForm.png")));

    // The next day: the 10th's lines are before it.
    form->edToday->SetEditText(QStringLiteral("2026-02-11"));
    ASSERT_TRUE(form->edToday->PostEditValue());
    ASSERT_TRUE(d.Locate(QStringLiteral("CAccountID"), Variant(1)));
    EXPECT_DOUBLE_EQ(Value(d, "YesterdayBalance"), 1230);
    EXPECT_TRUE(Empty(d, "TodayDebit"));
    EXPECT_TRUE(Empty(d, "DebitRecord"));
}

// Without cash accounts: no rows, no totals, "明细账" off.
TEST_P(TillReports, DailyReportWithoutAccounts)
{
    auto form = Report(QDate(2026, 2, 10));
    EXPECT_TRUE(form->cdsData->IsEmpty());
    EXPECT_FALSE(form->Button("btnShow")->isEnabled());
}

// The collation of February: opening from the January closing, the
// journal against the ledger's vouchers, exact differences (equal books
// leave empty cells), the count sheets of 31 January and of 28 February on
// the opening and closing rows, none on the movements.
TEST_P(TillReports, CollationWithCountSheets)
{
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, FormatStr, BeginPeriod, LastPeriod, IsStop, "
         "Balance, BalanceFC) VALUES (1, 6, 'RMB', 'D', 2, ',0.00', 1, 2, 0, 0, 0)");
    Exec("INSERT INTO T0211002 (CBalanceID, PeriodID, AcctID, CurrCode, Balance, BalanceFC, CashierPost) "
         "VALUES (1, 1, 6, 'RMB', 1000, 1000, 1)");
    Line(1, 6, "RMB", "2026-02-03", 2, "D", "0.3");
    Line(2, 6, "RMB", "2026-02-04", 2, "C", "0.1");
    Exec("INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocDate, DocStatus, DueTag, ApproveTag, DocIndex) "
         "VALUES (801, 1, '1', 2, '2026-02-03', 'AC', 1, 1, 1)");
    Exec("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItDebitFC, ItTotalFC) "
         "VALUES (801, 1, 6, 'RMB', 1, 0.3, 0.3, 0.3)");
    Exec("INSERT INTO T0211900 (CheckID, CheckDate, CheckAcctID, DocCur, DocValue) VALUES "
         "(1, '2026-01-31', 6, 'RMB', 999.5), (2, '2026-02-28', 6, 'RMB', 1000.2), (3, '2026-02-10', 6, 'RMB', 5)");
    auto f = std::make_unique<TTillCollateBForm>();
    bool canShow = true;
    f->PrepareModule(canShow);
    f->DateFrame->SetDates(QDate(2026, 2, 1), QDate(2026, 2, 28));
    f->LoadData(true);
    ClientDataSet& d = *f->cdsData;
    ASSERT_EQ(d.RecordCount(), 4);
    ASSERT_TRUE(d.Locate(QStringLiteral("ItemCode"), Variant(QStringLiteral("01"))));
    EXPECT_DOUBLE_EQ(Value(d, "CashierValue"), 1000);
    EXPECT_DOUBLE_EQ(Value(d, "CheckValue"), 999.5);
    EXPECT_EQ(d.FieldByName(QStringLiteral("CheckDate")).AsDateTime().Date(), QDate(2026, 1, 31));
    ASSERT_TRUE(d.Locate(QStringLiteral("ItemCode"), Variant(QStringLiteral("02"))));
    EXPECT_DOUBLE_EQ(Value(d, "CashierValue"), 0.3);
    EXPECT_DOUBLE_EQ(Value(d, "GLValue"), 0.3);
    EXPECT_TRUE(Empty(d, "DifferenceValue"));
    EXPECT_TRUE(Empty(d, "CheckValue"));
    ASSERT_TRUE(d.Locate(QStringLiteral("ItemCode"), Variant(QStringLiteral("03"))));
    EXPECT_DOUBLE_EQ(Value(d, "DifferenceValue"), 0.1);
    ASSERT_TRUE(d.Locate(QStringLiteral("ItemCode"), Variant(QStringLiteral("04"))));
    EXPECT_DOUBLE_EQ(Value(d, "CashierValue"), 1000.2);
    EXPECT_DOUBLE_EQ(Value(d, "CheckValueFC"), 1000.2);
    f->resize(1100, 300);
    f->grab().save(QDir::current().filePath(QStringLiteral("TillCollateBForm.png")));
}

// No cash account: the box shows "无", four rows with labels only.
TEST_P(TillReports, CollationWithoutAccounts)
{
    auto f = std::make_unique<TTillCollateBForm>();
    bool canShow = true;
    f->PrepareModule(canShow);
    f->DateFrame->SetDates(QDate(2026, 2, 1), QDate(2026, 2, 28));
    f->LoadData(true);
    EXPECT_EQ(f->edItAcct->DisplayText(), QStringLiteral("无"));
    ClientDataSet& d = *f->cdsData;
    ASSERT_EQ(d.RecordCount(), 4);
    for (d.First(); !d.Eof(); d.Next())
        for (const char* name : {"CashierValue", "GLValue", "DifferenceValue", "CheckValue"})
            EXPECT_TRUE(Empty(d, name)) << name;
}

// An account whose cashier start lies after the range has no cashier
// opening and counts the lines of every period; a credit-side account
// closes at opening − debits + credits.
TEST_P(TillReports, CollationStartAfterTheRangeAndCreditSide)
{
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, FormatStr, BeginPeriod, LastPeriod, IsStop, "
         "Balance, BalanceFC) VALUES (1, 6, 'RMB', 'D', 2, ',0.00', 3, 3, 0, 900, 900), "
         "(2, 8, 'RMB', 'C', 2, ',0.00', 1, 1, 0, 500, 500)");
    Line(1, 6, "RMB", "2026-02-03", 2, "D", "40");
    Line(2, 8, "RMB", "2026-02-04", 2, "D", "30");
    Line(3, 8, "RMB", "2026-02-05", 2, "C", "80");
    const auto collate = [&](int acct) {
        auto f = std::make_unique<TTillCollateBForm>();
        bool canShow = true;
        f->PrepareModule(canShow);
        f->edItAcct->SetEditValue(Variant(acct));
        f->AccountChanged();
        f->DateFrame->SetDates(QDate(2026, 2, 1), QDate(2026, 2, 28));
        f->LoadData(true);
        return f;
    };
    {
        auto f = collate(6);
        ClientDataSet& d = *f->cdsData;
        ASSERT_TRUE(d.Locate(QStringLiteral("ItemCode"), Variant(QStringLiteral("01"))));
        EXPECT_TRUE(Empty(d, "CashierValue"));
        ASSERT_TRUE(d.Locate(QStringLiteral("ItemCode"), Variant(QStringLiteral("02"))));
        EXPECT_DOUBLE_EQ(Value(d, "CashierValue"), 40);
        ASSERT_TRUE(d.Locate(QStringLiteral("ItemCode"), Variant(QStringLiteral("04"))));
        EXPECT_DOUBLE_EQ(Value(d, "CashierValue"), 40);
    }
    {
        auto f = collate(8);
        ClientDataSet& d = *f->cdsData;
        ASSERT_TRUE(d.Locate(QStringLiteral("ItemCode"), Variant(QStringLiteral("01"))));
        EXPECT_DOUBLE_EQ(Value(d, "CashierValue"), 500);
        ASSERT_TRUE(d.Locate(QStringLiteral("ItemCode"), Variant(QStringLiteral("04"))));
        EXPECT_DOUBLE_EQ(Value(d, "CashierValue"), 550);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, TillReports, Backends());

} // namespace
