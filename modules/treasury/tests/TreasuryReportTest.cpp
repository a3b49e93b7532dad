// The daily reports of the bank journal and the bank statement and the
// funds position table against an in-process server on SQLite and
// PostgreSQL: openings from a closing or the account, opening items left
// out on bank rows only, a line on the last day of a closed period,
// credit directions, two currencies' subtotals and the grand total, cash
// and bank in one currency, an account starting after the range, the
// drill-down modules, and level 0.

#include "modules/treasury/TreasuryDayrepBForm.h"

#include "modules/cashbank/tests/CashierFixture.h"

#include "framework/QXDllExport.h"
#include "framework/common/pickers/DateifFrame.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

class TreasuryReport : public cashiertest::CashierFixture {
protected:
    void SetUp() override
    {
        CashierFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        PeriodsOf2026();
        Exec("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, LastPrcnt, AdjustTag, "
             "Active) VALUES ('USD', 'N', 2, 6.83, ',0.00', '美元', 6.83, 0, 1)");
        Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, PLevelCode, IsNode, "
             "IsBank, IsCash, DC, CurrCode) VALUES "
             "(3, '100201', '工行', '银行存款-工行', 1, 2, '1.02.01.', '1.02.', 1, 1, 0, 'D', 'RMB'), "
             "(5, '100203', '建行', '银行存款-建行', 1, 2, '1.02.03.', '1.02.', 1, 1, 0, 'D', NULL), "
             "(6, '100204', '农行', '银行存款-农行', 1, 2, '1.02.04.', '1.02.', 1, 1, 0, 'D', 'RMB'), "
             "(2, '1001', '库存现金', '库存现金', 1, 1, '1.01.', '1.', 1, 0, 1, 'D', 'RMB')");
        // 100201 RMB from February (journal 1000, statement 400 by credit);
        // 100203 USD a credit account from February; 100204 from March;
        // cash 1001 RMB from February with 300.
        Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, BalanceDC, DeciDigit, ExchRate, BeginPeriod, "
             "LastPeriod, BalanceFC, Balance, BankBalanceFC, BankBalance, IsStop) VALUES "
             "(1, 3, 'RMB', 'D', 'C', 2, 1, 2, 2, 1000, 1000, 400, 400, 0), "
             "(2, 5, 'USD', 'C', 'C', 2, 6.83, 2, 2, 100, 683, 0, 0, 0), "
             "(3, 6, 'RMB', 'D', 'D', 2, 1, 3, 3, 50, 50, 0, 0, 0), "
             "(4, 2, 'RMB', 'D', NULL, 2, 1, 2, 2, 300, 300, 0, 0, 0)");
        Exec("UPDATE T0211001 SET FormatStr = ',0.00'");
        for (int type : {2143, 2145, 2149})
            env->GrantRight(type);
        Relogin();
    }
    // A line of account acctID: amount in the currency, local the local one.
    void Line(const char* table, int id, int acctID, const char* cur, const char* date, int period, const char* side,
              const char* amount, const char* local = nullptr, int initTag = 0)
    {
        const bool debit = *side == 'D';
        const QString fc = QLatin1String(amount), lc = QLatin1String(local ? local : amount), null = QStringLiteral("NULL");
        const bool bank = qstrcmp(table, "T0211200") != 0;
        Exec(QStringLiteral("INSERT INTO %1 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, ItDC, "
                            "ItDebitFC, ItCreditFC, ItTotalFC, ItDebit, ItCredit, ItExplanation%2) VALUES (%3, %4, '%5', 1, "
                            "'%6', 1, %7, '%8', %9, %10, %11, %12, %13, 'x'%14)")
                 .arg(QLatin1String(table), bank ? QStringLiteral(", CollateTag, InitTag") : QString())
                 .arg(id)
                 .arg(acctID)
                 .arg(QLatin1String(cur), QLatin1String(date))
                 .arg(period)
                 .arg(QLatin1String(side), debit ? fc : null, debit ? null : fc, fc, debit ? lc : null, debit ? null : lc,
                      bank ? QStringLiteral(", 'N', %1").arg(initTag) : QString()));
    }
    // The rows as "name|currency|before|debit|dn|credit|cn|after" (local),
    // then the currency columns "before|after" in their display texts.
    static QStringList Rows(ClientDataSet& ds)
    {
        QStringList rows;
        const auto t = [&](const char* f) { return ds.FieldByName(QLatin1String(f)).DisplayText(); };
        for (ds.First(); !ds.Eof(); ds.Next())
            rows << QStringList{t("AcctName"),       t("CurrCode"),      t("YesterdayBalance"), t("TodayDebit"),
                                t("DebitRecord"),    t("TodayCredit"),   t("CreditRecord"),     t("TodayBalance"),
                                t("YesterdayBalanceFC"), t("TodayBalanceFC")}
                        .join(u'|');
        return rows;
    }
    std::unique_ptr<TTreasuryDayrepBForm> Day(std::unique_ptr<TTreasuryDayrepBForm> form, const QDate& day)
    {
        bool canShow = true;
        form->PrepareModule(canShow);
        form->edToday->SetEditValue(Variant(platform::DateTime::FromDate(day)));
        form->LoadData(true);
        return form;
    }

    static void TypeDay(TTreasuryDayrepBForm& form, const char* day)
    {
        form.edToday->SetEditText(QLatin1String(day));
        ASSERT_TRUE(form.edToday->PostEditValue());
    }
};

// The journal report: openings from the account and from a cashier
// closing, opening items left out, a credit account, a line on the last
// day of a closed period, two currencies with their subtotals and the
// grand total in local money; the drill-down and the made rows' keys.
TEST_P(TreasuryReport, TheJournalDailyReport)
{
    Line("T0211400", 1, 3, "RMB", "2026-02-03", 2, "D", "200");
    Line("T0211400", 2, 3, "RMB", "2026-02-10", 2, "D", "50");
    Line("T0211400", 3, 3, "RMB", "2026-02-10", 2, "C", "30.5");
    Line("T0211400", 4, 3, "RMB", "2026-01-20", 1, "D", "999", nullptr, 1);   // an opening item
    Line("T0211400", 5, 5, "USD", "2026-02-05", 2, "C", "10", "68.3");
    Line("T0211500", 6, 3, "RMB", "2026-02-10", 2, "D", "7");                 // the statement's
    Line("T0211200", 7, 2, "RMB", "2026-02-10", 2, "D", "9");                 // cash: no bank row
    auto form = Day(std::make_unique<TTreasuryDayrepBForm>(), QDate(2026, 2, 10));
    EXPECT_EQ(Rows(*form->cdsData),
              (QStringList{"工行|RMB|1,200.00|50.00|1|30.50|1|1,219.50|1,200.00|1,219.50",
                           "农行|RMB||||||||",
                           "小计|RMB|1,200.00|50.00|1|30.50|1|1,219.50|1,200.00|1,219.50",
                           // credits raise the credit account's balance; a day without lines
                           "建行|USD|751.30|||||751.30|110.00|110.00",
                           "小计|USD|751.30|||||751.30|110.00|110.00",
                           "总计||1,951.30|50.00|1|30.50|1|1,970.80|1,951.30|1,970.80"}));
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(ds.ChangeCount(), 0);
    ds.First();
    EXPECT_EQ(form->DetailModule(), QStringLiteral("FBJL"));
    EXPECT_TRUE(form->Button("btnShow")->isEnabled());
    ds.SetRecNo(3);
    EXPECT_LT(ds.FieldByName(QStringLiteral("CAccountID")).AsInteger(), 0);
    EXPECT_EQ(form->DetailModule(), QString());
    form->UpdateState();
    EXPECT_FALSE(form->Button("btnShow")->isEnabled());
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CurrName")).AsString(), QStringLiteral("本位币"));

    // February closed by the cashier at 5000: a line on its last day stays
    // inside the closing; March's lines count from it.
    Line("T0211400", 8, 3, "RMB", "2026-02-28", 2, "D", "77");
    Line("T0211400", 9, 3, "RMB", "2026-03-02", 3, "D", "10");
    Exec("INSERT INTO T0211002 (CBalanceID, PeriodID, AcctID, CurrCode, BalanceFC, Balance, CashierPost) VALUES "
         "(1, 2, 3, 'RMB', 5000, 5000, 1), (2, 2, 6, 'RMB', 1, 1, 0)");
    // A date typed into the editor reloads at once.
    TypeDay(*form, "2026-03-05");
    EXPECT_EQ(Rows(*form->cdsData).first(), QStringLiteral("工行|RMB|5,010.00|||||5,010.00|5,010.00|5,010.00"));
    // 100204 started in March: its opening counts (a closing not made by
    // the cashier is no opening point).
    EXPECT_EQ(Rows(*form->cdsData).at(1), QStringLiteral("农行|RMB|50.00|||||50.00|50.00|50.00"));
    form->resize(1100, 300);
    QApplication::processEvents();
    form->grab().save(QDir::current().filePath(QStringLiteral("TreasuryDayrepBForm.png")));
}

// The statement report: the statement's opening, closings (T0211004) and
// direction BalanceDC, shown in the direction column.
TEST_P(TreasuryReport, TheStatementDailyReport)
{
    Line("T0211500", 1, 3, "RMB", "2026-02-03", 2, "C", "100");
    Line("T0211500", 2, 3, "RMB", "2026-02-10", 2, "D", "40");
    Line("T0211500", 3, 3, "RMB", "2026-01-31", 1, "C", "999", nullptr, 1);   // an opening item
    Line("T0211400", 4, 3, "RMB", "2026-02-10", 2, "D", "8");                 // the journal's
    Exec("INSERT INTO T0211002 (CBalanceID, PeriodID, AcctID, CurrCode, BalanceFC, Balance, CashierPost) VALUES "
         "(1, 1, 3, 'RMB', 9, 9, 1)");
    auto form = Day(std::make_unique<TTreasuryRDayrepBForm>(), QDate(2026, 2, 10));
    const QStringList rows = Rows(*form->cdsData);
    EXPECT_EQ(rows.first(), QStringLiteral("工行|RMB|500.00|40.00|1|||460.00|500.00|460.00"));
    ClientDataSet& ds = *form->cdsData;
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AcctDC")).DisplayText(), QStringLiteral("贷"));
    EXPECT_EQ(form->DetailModule(), QStringLiteral("FBJR"));
    // A statement closing of February opens March.
    Exec("INSERT INTO T0211004 (CBalanceID, PeriodID, AcctID, CurrCode, BalanceFC, Balance, CashierPost) VALUES "
         "(1, 2, 3, 'RMB', 700, 700, 1)");
    TypeDay(*form, "2026-03-01");
    EXPECT_EQ(Rows(*form->cdsData).first(), QStringLiteral("工行|RMB|700.00|||||700.00|700.00|700.00"));
}

// The funds position: bank rows from the bank journal without opening
// items, cash rows from the cash journal; cash and bank share the
// RMB subtotal; an account starting after the range is empty; the range's
// date checks; the drill-down by kind.
TEST_P(TreasuryReport, TheFundsPosition)
{
    Line("T0211400", 1, 3, "RMB", "2026-02-03", 2, "D", "200");
    Line("T0211400", 2, 3, "RMB", "2026-01-20", 1, "D", "999", nullptr, 1);
    Line("T0211400", 3, 3, "RMB", "2026-03-03", 3, "C", "20");
    Line("T0211200", 4, 2, "RMB", "2026-02-01", 2, "C", "25");
    Line("T0211200", 5, 2, "RMB", "2026-02-20", 2, "D", "5");
    Line("T0211400", 6, 6, "RMB", "2026-03-03", 3, "D", "1");
    auto form = std::make_unique<TTreasuryJournalRForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    EXPECT_EQ(form->DateFrame->lbDate->text(), QStringLiteral("查阅期间"));
    form->DateFrame->SetDates(QDate(2026, 2, 1), QDate(2026, 2, 28));
    form->LoadData(true);
    EXPECT_EQ(Rows(*form->cdsData),
              (QStringList{"库存现金|RMB|300.00|5.00|1|25.00|1|280.00|300.00|280.00",
                           "工行|RMB|1,000.00|200.00|1|||1,200.00|1,000.00|1,200.00",
                           "农行|RMB||||||||",
                           "小计|RMB|1,300.00|205.00|2|25.00|1|1,480.00|1,300.00|1,480.00",
                           "建行|USD|683.00|||||683.00|100.00|100.00",
                           "小计|USD|683.00|||||683.00|100.00|100.00",
                           "总计||1,983.00|205.00|2|25.00|1|2,163.00|1,983.00|2,163.00"}));
    ClientDataSet& ds = *form->cdsData;
    ds.First();
    EXPECT_EQ(form->DetailModule(), QStringLiteral("FCJL"));
    ds.Next();
    EXPECT_EQ(form->DetailModule(), QStringLiteral("FBJL"));
    // March: 100204 has started, the bank journal's March line counts.
    form->DateFrame->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
    form->LoadData(true);
    EXPECT_EQ(Rows(*form->cdsData).mid(1, 2),
              (QStringList{"工行|RMB|1,200.00|||20.00|1|1,180.00|1,200.00|1,180.00",
                           "农行|RMB|50.00|1.00|1|||51.00|50.00|51.00"}));
    form->DateFrame->SetDates(QDate(2026, 3, 31), QDate(2026, 3, 1));
    try {
        form->LoadData(true);
        ADD_FAILURE() << "a begin after the end loaded";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("输入开始日期不能大于截止日期！"));
    }
}

// Level 0 on the report's type: an empty list without totals.
TEST_P(TreasuryReport, LevelZeroGetsNoRows)
{
    Line("T0211400", 1, 3, "RMB", "2026-02-03", 2, "D", "200");
    Exec("DELETE FROM T0010021 WHERE ObjType = 2143");
    Relogin();
    auto form = Day(std::make_unique<TTreasuryDayrepBForm>(), QDate(2026, 2, 10));
    EXPECT_EQ(form->cdsData->RecordCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, TreasuryReport,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
