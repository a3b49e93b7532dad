// The journal's links with the ledger on SQLite and PostgreSQL: journal
// lines taken from voucher lines (by the bank account and by the
// offsetting account, date modes, a second run taking nothing, cancelled
// vouchers, the account's cashier period), vouchers made from journal lines
// (one per line, one summarised and netted, a run netting to nothing, a
// failure at the third voucher, a closed period) and the deletion of the
// vouchers so made, with the opening point of the running balance.

#include "modules/cashbank/JournalImport.h"
#include "modules/cashbank/JournalToDoc.h"
#include "modules/cashbank/ListLookups.h"
#include "modules/cashbank/RunningBalance.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "testing/PluginFixture.h"
#include "testing/SocketSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <string>
#include <thread>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace {

class JournalLedger : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        env->GrantRight(2141);
        env->GrantRight(2101);
        StartFramework();
        Exec("DELETE FROM T0102000");
        for (int no = 1; no <= 4; ++no)
            Exec(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, "
                                "PostingTo) VALUES (%1, 2026, %1, '20260%1', '2026年%1期', '%2', '%3')")
                     .arg(no)
                     .arg(QDate(2026, no, 1).toString(Qt::ISODate), QDate(2026, no, 1).addMonths(1).addDays(-1).toString(Qt::ISODate)));
        Exec("UPDATE T0100000 SET GLNowPeriodID = 2, GLStartPeriodID = 2");
        Exec("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, LastPrcnt, AdjustTag, "
             "Active) VALUES ('USD', 'N', 2, 6.8, ',0.00', '美元', 6.8, 0, 1)");
        Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, PLevelCode, IsNode, "
             "IsBank, DC, CurrCode, ACItemFormat) VALUES "
             "(3, '100201', '工行', '银行存款-工行', 1, 2, '1.02.01.', '1.02.', 1, 1, 'D', 'RMB', NULL), "
             "(4, '100202', '中行美元', '银行存款-中行美元', 1, 2, '1.02.02.', '1.02.', 1, 1, 'D', 'USD', NULL), "
             "(7, '2202', '应付账款', '应付账款', 2, 1, '2.01.', '2.', 1, 0, 'C', NULL, 'S:Y'), "
             "(8, '6602', '管理费用', '管理费用', 5, 1, '5.01.', '5.', 1, 0, 'D', 'RMB', NULL)");
        Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, ExchRate, BeginPeriod, LastPeriod, "
             "BalanceFC, Balance) VALUES (1, 3, 'RMB', 'D', 2, 1, 2, 2, 1000, 1000), "
             "(2, 4, 'USD', 'D', 2, 6.8, 2, 2, 0, 0)");
    }
    void Exec(const QString& sql) { env->server.Set(QStringLiteral("demo")).Execute(sql); }
    void Exec(const char* sql) { Exec(QString::fromUtf8(sql)); }
    Variant Value(const QString& sql) { return env->server.Set(QStringLiteral("demo")).Value(sql); }
    int Int(const char* sql) { return Value(QString::fromUtf8(sql)).ToInt(); }
    QString Str(const char* sql) { return Value(QString::fromUtf8(sql)).ToString(); }
    Decimal Amount(const QString& sql) { return Decimal::FromVariant(Value(sql)).Round(6); }

    // A two-line voucher: line 1 and line 2 point at each other.
    struct VLine {
        int acct;
        const char* cur;
        const char* rate;
        const char* debit;
        const char* credit;
        const char* fc;      // the line's currency amount (on its side)
        int supplier = 0;
    };
    void AddVoucher(int doc, int period, const char* date, const char* num, const char* status, VLine a, VLine b)
    {
        Exec(QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, PeriodID, DocDate, DocStatus, "
                            "DueTag, ApproveTag, AutoTag, Maker, DocIndex) VALUES (%1, 1, '记', '%2', %3, '%4', '%5', 0, 0, "
                            "'N', '张三', %1)")
                 .arg(doc)
                 .arg(QLatin1String(num))
                 .arg(period)
                 .arg(QLatin1String(date), QLatin1String(status)));
        int it = 0;
        for (const VLine& l : {a, b}) {
            ++it;
            const auto n = [](const char* t) { return *t ? QString::fromLatin1(t) : QStringLiteral("NULL"); };
            const bool debit = *l.debit;
            Exec(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, OffsettingAcctID, OffsettingDocIt, ItCur, "
                                "ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItExplanation, ItDesc, "
                                "SupplierID, SuppCode, SuppName) VALUES (%1, %2, %3, %4, %5, '%6', %7, %8, %9, %10, %11, "
                                "%12, '摘要%1', '行%2', %13, %14, %15)")
                     .arg(doc)
                     .arg(it)
                     .arg(l.acct)
                     .arg(it == 1 ? b.acct : a.acct)
                     .arg(it == 1 ? 2 : 1)
                     .arg(QLatin1String(l.cur), QLatin1String(l.rate), n(l.debit), n(l.credit),
                          debit ? n(l.fc) : QStringLiteral("NULL"), debit ? QStringLiteral("NULL") : n(l.fc), n(l.fc))
                     .arg(l.supplier ? QString::number(l.supplier) : QStringLiteral("NULL"),
                          l.supplier ? QStringLiteral("'S%1'").arg(l.supplier) : QStringLiteral("NULL"),
                          l.supplier ? QStringLiteral("'供应商%1'").arg(l.supplier) : QStringLiteral("NULL")));
        }
    }
    // The import dialog's account rows: 100201 RMB and 100202 USD.
    void Accounts(ClientDataSet& accounts, bool rmb, bool usd)
    {
        cashbank::CreateImportAccounts(accounts);
        int row = 0;
        for (auto [id, code, cur, pick] : {std::tuple{3, "100201", "RMB", rmb}, std::tuple{4, "100202", "USD", usd}}) {
            accounts.Append();
            accounts.FieldByName(QStringLiteral("RowID")).SetAsInteger(++row);
            accounts.FieldByName(QStringLiteral("AcctID")).SetAsInteger(id);
            accounts.FieldByName(QStringLiteral("AcctCode")).SetAsString(QLatin1String(code));
            accounts.FieldByName(QStringLiteral("CurrCode")).SetAsString(QLatin1String(cur));
            accounts.FieldByName(QStringLiteral("SelectTag")).SetAsBoolean(pick);
            accounts.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(2);
            accounts.FieldByName(QStringLiteral("BeginPeriod")).SetAsInteger(2);
            accounts.FieldByName(QStringLiteral("LastPeriod")).SetAsInteger(
                Int(QString::fromLatin1("SELECT LastPeriod FROM T0211001 WHERE AcctID = %1").arg(id).toUtf8().constData()));
            accounts.Post();
        }
    }
    static QString ResultOf(ClientDataSet& accounts, int row)
    {
        accounts.SetRecNo(row);
        return accounts.FieldByName(QStringLiteral("ResultDesc")).AsString();
    }
    // A stored bank journal line of 100201 in period 3.
    void AddLine(int id, const char* date, int index, const char* side, const char* amount, int offsetting = 7,
                 const char* supp = "'S9'")
    {
        const bool debit = *side == 'D';
        Exec(QStringLiteral("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, "
                            "DocPeriodNo, DocPeriodCode, ItDC, ItDebitFC, ItCreditFC, ItTotalFC, ItDebit, ItCredit, "
                            "ItExplanation, OffsettingAcctID, OffsettingDesc, SupplierID, SuppCode, SuppName, PayMethod, "
                            "PayNum, PayDate, CollateTag, InitTag) VALUES (%1, 3, 'RMB', 1, '%2', %3, 3, 3, '202603', '%4', "
                            "%5, %6, %7, %5, %6, '收付%1', %8, '对方%8', 9, %9, '供应商9', '1', 'P%1', '%2', 'N', 0)")
                 .arg(id)
                 .arg(QLatin1String(date))
                 .arg(index)
                 .arg(QLatin1String(side), debit ? QLatin1String(amount) : QLatin1String("NULL"),
                      debit ? QLatin1String("NULL") : QLatin1String(amount), QLatin1String(amount))
                 .arg(offsetting)
                 .arg(QLatin1String(supp)));
    }
    // The journal list's rows of some lines, as the list hands them over.
    void Source(ClientDataSet& source, const QString& ids)
    {
        source.Close();
        source.SetRemoteServer(QXDllExport::ShellConnection);
        source.SetProviderName(QStringLiteral("QX_FINDocBankJournalList"));
        source.SetCommandText(QStringLiteral("WHERE JournalID IN (") + ids + QStringLiteral(") ORDER BY JournalID"));
        source.Open();
        cashbank::FillJournalLookups(source);
    }
    cashbank::ToDocOptions Options(bool perLine)
    {
        cashbank::ToDocOptions o;
        o.numCa = 1;
        o.numCaText = QStringLiteral("记");
        o.perLine = perLine;
        return o;
    }
    // The lines of a voucher in their order: "account:D amount" or
    // "account:C amount", with the line's currency when it is not RMB.
    QStringList VoucherLines(int entry)
    {
        QStringList lines;
        const int n = Value(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = %1").arg(entry)).ToInt();
        for (int it = 1; it <= n; ++it) {
            const QString where = QStringLiteral(" FROM T0210120 WHERE DocEntry = %1 AND DocIt = %2").arg(entry).arg(it);
            const Decimal debit = Amount(QStringLiteral("SELECT COALESCE(ItDebit, 0)") + where);
            const Decimal credit = Amount(QStringLiteral("SELECT COALESCE(ItCredit, 0)") + where);
            const QString cur = Value(QStringLiteral("SELECT ItCur") + where).ToString();
            lines << Value(QStringLiteral("SELECT ItAcctID") + where).ToString() + u':' +
                         (debit.IsZero() ? QStringLiteral("C ") + credit.ToString() : QStringLiteral("D ") + debit.ToString()) +
                         (cur == u"RMB" ? QString() : u' ' + cur);
        }
        return lines;
    }
    int EntryOf(int journalID)
    {
        return Value(QStringLiteral("SELECT DocEntry FROM T0211400 WHERE JournalID = %1").arg(journalID)).ToInt();
    }
    int DocItOf(int journalID)
    {
        return Value(QStringLiteral("SELECT DocIt FROM T0211400 WHERE JournalID = %1").arg(journalID)).ToInt();
    }
    // Every voucher balances to its header.
    void ExpectBalanced()
    {
        EXPECT_EQ(Int("SELECT COUNT(*) FROM T0210100 H WHERE ForType = 'Cash' AND (DocDebit <> DocCredit OR DocDebit <> "
                      "(SELECT SUM(ItDebit) FROM T0210120 L WHERE L.DocEntry = H.DocEntry) OR DocCredit <> "
                      "(SELECT SUM(ItCredit) FROM T0210120 L WHERE L.DocEntry = H.DocEntry))"),
                  0);
    }
};

TEST_P(JournalLedger, ImportByTheBankAccountTakesEachVoucherLineOnce)
{
    AddVoucher(5001, 3, "2026-03-10", "1", "CG", {3, "RMB", "1", "100", "", "100"}, {7, "RMB", "1", "", "100", "100", 7});
    AddVoucher(5002, 3, "2026-03-11", "2", "CA", {3, "RMB", "1", "50", "", "50"}, {7, "RMB", "1", "", "50", "50", 7});
    AddVoucher(5003, 3, "2026-03-12", "3", "CG", {7, "RMB", "1", "30", "", "30", 7}, {3, "RMB", "1", "", "30", "30"});
    // Back on the first date after another one (vouchers come in index order).
    AddVoucher(5004, 3, "2026-03-10", "4", "CG", {3, "RMB", "1", "8", "", "8"}, {7, "RMB", "1", "", "8", "8", 7});
    // A line already kept on the first date, number 5.
    AddLine(9001, "2026-03-10", 5, "D", "1");
    ClientDataSet accounts;
    Accounts(accounts, true, false);
    cashbank::ImportOptions o;
    o.year = 2026;
    o.periodNo = 3;
    o.todayOnly = false;
    o.today = QDate(2026, 3, 10);
    const auto target = cashbank::BankJournalImport();

    cashbank::ImportResult r = cashbank::RunImport(target, o, accounts);
    ASSERT_TRUE(r.imported) << r.message.toStdString();
    EXPECT_EQ(r.message, QStringLiteral("引入银行存款日记账完毕。"));
    EXPECT_EQ(r.lines, 3);   // the cancelled voucher is not offered
    EXPECT_EQ(ResultOf(accounts, 1), QStringLiteral("凭证数目为：3；引入条目数为3；"));
    // The receipt: debit, the supplier of the other line, the link.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400 WHERE DocEntry = 5001 AND DocIt = 1 AND ItDC = 'D' AND ItDebit = 100 "
                  "AND ItDebitFC = 100 AND ItCredit IS NULL AND SupplierID = 7 AND SuppCode = 'S7' AND NumCa = 1 AND "
                  "DocNum = '1' AND ItYear = 2026 AND PeriodNo = 3 AND DocPeriodID = 3 AND DocPeriodCode = '202603' "
                  "AND OffsettingAcctID = 7 AND OffsettingDesc = '行2' AND ItExplanation = '摘要5001' AND "
                  "SourceDesc = '从总账引入，按银行科目引入' AND CollateTag = 'N'"),
              1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400 WHERE DocEntry = 5003 AND DocIt = 2 AND ItDC = 'C' AND ItCreditFC = 30"), 1);
    // Day sequences count on from the stored ones per date, and a date met
    // again later in the run goes on from its own last number.
    EXPECT_EQ(Int("SELECT DateIndex FROM T0211400 WHERE DocEntry = 5001"), 6);
    EXPECT_EQ(Int("SELECT DateIndex FROM T0211400 WHERE DocEntry = 5003"), 1);
    EXPECT_EQ(Int("SELECT DateIndex FROM T0211400 WHERE DocEntry = 5004"), 7);

    // A second run offers nothing.
    r = cashbank::RunImport(target, o, accounts);
    EXPECT_FALSE(r.imported);
    EXPECT_EQ(r.message, QStringLiteral("引入银行存款日记账完毕。"));
    EXPECT_EQ(ResultOf(accounts, 1), QStringLiteral("没有需要引入的条目！"));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400"), 4);
}

// Two clients importing one period at once: another session imports the
// period and holds its transaction a moment; this client's run (the
// import form's engine) waits for its commit, then finds every voucher
// line linked and takes none. Each voucher line is in the journal once.
TEST_P(JournalLedger, TwoClientsImportingOnePeriodTakeEachLineOnce)
{
    AddVoucher(5101, 3, "2026-03-10", "1", "CG", {3, "RMB", "1", "100", "", "100"}, {7, "RMB", "1", "", "100", "100", 7});
    AddVoucher(5102, 3, "2026-03-11", "2", "CG", {7, "RMB", "1", "30", "", "30", 7}, {3, "RMB", "1", "", "30", "30"});
    if (!env->server.ServerStarted())
        env->server.StartServer();
    std::latch imported(1);
    int taken = -1;
    std::string failure;
    std::thread other([&] {
        bool arrived = false;
        try {
            auto c = tallytest::AdminSocketSession(env->server);
            const platform::VariantArray options{
                Variant(2026), Variant(3), Variant(0), Variant(false), Variant(false), Variant(-1), Variant(QString()),
                Variant(QString()), Variant(QString()), Variant(2), Variant(2),
                Variant(platform::DateTime::FromDate(QDate(2026, 3, 10))), Variant(QStringLiteral("按银行科目")),
                Variant(QStringLiteral("按对方科目"))};
            const platform::VariantArray accounts{
                Variant(platform::VariantArray{Variant(QStringLiteral("100201")), Variant(QStringLiteral("RMB"))})};
            tallytest::Result(*c, QStringLiteral("BeginTrans"));
            const Variant answer = tallytest::Result(*c, QStringLiteral("ImportJournalLines"),
                                                     {Variant(QStringLiteral("T0211400")), Variant(options), Variant(accounts)});
            taken = answer.ToArray().value(0).ToInt();
            arrived = true;
            imported.count_down();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            tallytest::Result(*c, QStringLiteral("CommitTrans"));
        } catch (const std::exception& e) {
            failure = e.what();
            if (!arrived)
                imported.count_down();
        }
    });
    imported.wait();
    ClientDataSet accounts;
    Accounts(accounts, true, false);
    cashbank::ImportOptions o;
    o.year = 2026;
    o.periodNo = 3;
    o.todayOnly = false;
    o.today = QDate(2026, 3, 10);
    const cashbank::ImportResult r = cashbank::RunImport(cashbank::BankJournalImport(), o, accounts);
    other.join();
    ASSERT_TRUE(failure.empty()) << failure;
    EXPECT_EQ(taken, 2);
    EXPECT_FALSE(r.imported) << r.message.toStdString();
    EXPECT_EQ(r.lines, 0);
    EXPECT_EQ(ResultOf(accounts, 1), QStringLiteral("没有需要引入的条目！"));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400 WHERE DocEntry IN (5101, 5102)"), 2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400 WHERE (DocEntry = 5101 AND DocIt = 1) OR (DocEntry = 5102 AND DocIt = 2)"), 2);
}

// The further terms of the import as one table: a number range, one
// number, the maker, the approval and the posting marks (quotes in a typed
// text are values, never SQL); each run starts from an empty journal.
TEST_P(JournalLedger, ImportTermsPickTheirVouchers)
{
    AddVoucher(5201, 3, "2026-03-10", "1", "CG", {3, "RMB", "1", "10", "", "10"}, {7, "RMB", "1", "", "10", "10", 7});
    AddVoucher(5202, 3, "2026-03-11", "2", "CG", {3, "RMB", "1", "20", "", "20"}, {7, "RMB", "1", "", "20", "20", 7});
    AddVoucher(5203, 3, "2026-03-12", "3", "CG", {3, "RMB", "1", "30", "", "30"}, {7, "RMB", "1", "", "30", "30", 7});
    Exec("UPDATE T0210100 SET ApproveTag = 1, DueTag = 1, Maker = '李四' WHERE DocEntry = 5203");
    ClientDataSet accounts;
    Accounts(accounts, true, false);
    const struct {
        const char* numFrom;
        const char* numTo;
        const char* maker;
        int approve, posted;
        const char* entries;
    } cases[] = {
        {"2", "3", "", 2, 2, "5202,5203"},
        {"2", "", "", 2, 2, "5202"},
        {"", "", "李四", 2, 2, "5203"},
        {"", "", "张' OR '1'='1", 2, 2, ""},
        {"", "", "", 0, 2, "5203"},
        {"", "", "", 1, 2, "5201,5202"},
        {"", "", "", 2, 0, "5203"},
        {"", "", "", 2, 1, "5201,5202"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.numFrom) + "/" + c.numTo + "/" + c.maker + "/" + std::to_string(c.approve) + "/" +
                     std::to_string(c.posted));
        Exec("DELETE FROM T0211400");
        cashbank::ImportOptions o;
        o.year = 2026;
        o.periodNo = 3;
        o.todayOnly = false;
        o.today = QDate(2026, 3, 10);
        o.numFrom = QString::fromUtf8(c.numFrom);
        o.numTo = QString::fromUtf8(c.numTo);
        o.maker = QString::fromUtf8(c.maker);
        o.approve = c.approve;
        o.posted = c.posted;
        const cashbank::ImportResult r = cashbank::RunImport(cashbank::BankJournalImport(), o, accounts);
        EXPECT_EQ(r.message, QStringLiteral("引入银行存款日记账完毕。"));
        QStringList entries;
        for (const auto& row : env->server.Set(QStringLiteral("demo")).Rows(
                 QStringLiteral("SELECT DocEntry FROM T0211400 ORDER BY DocEntry")))
            entries << row.value(0).ToString();
        EXPECT_EQ(entries.join(u','), QString::fromLatin1(c.entries));
        EXPECT_EQ(r.lines, int(entries.size()));
    }
}

TEST_P(JournalLedger, ImportByTheOffsettingAccountExchangesSidesAndConvertsTheAmount)
{
    // A supplier line in a third currency at 7.1 against the dollar account
    // at 6.8: 10 × 7.1 / 6.8 = 10.441176… → 10.44 on the journal's debit.
    AddVoucher(5101, 3, "2026-03-05", "7", "CG", {7, "EUR", "7.1", "", "71", "10", 7},
               {4, "USD", "6.8", "71", "", "10.44"});
    ClientDataSet accounts;
    Accounts(accounts, false, true);
    cashbank::ImportOptions o;
    o.year = 2026;
    o.periodNo = 3;
    o.basis = 1;
    o.todayOnly = false;
    o.systemDate = true;   // 2026-03-05 lies in the period of the system date: kept
    o.today = QDate(2026, 3, 20);
    const cashbank::ImportResult r = cashbank::RunImport(cashbank::BankJournalImport(), o, accounts);
    ASSERT_TRUE(r.imported) << r.message.toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400 WHERE ItAcctID = 4 AND ItCur = 'USD' AND ItDC = 'D' AND ItDebit = 71 "
                  "AND ItDebitFC = 10.44 AND ItTotalFC = 10.44 AND ExchRate = 6.8 AND OffsettingAcctID = 7 AND "
                  "SupplierID = 7 AND DocEntry = 5101 AND DocIt = 1 AND DocDate = '2026-03-05' AND "
                  "SourceDesc = '从总账引入，按对方科目引入'"),
              1);

    // A zero offsetting rate stops the run naming the voucher: nothing is
    // written, and the run's block of line keys goes back with its roll-back.
    Exec("DELETE FROM T0211400");
    Exec("UPDATE T0210120 SET ExchRate = 0 WHERE DocEntry = 5101 AND ItAcctID = 4");
    const int counter = Int("SELECT EntryID FROM T0000040 WHERE EntryTag = 'BankJournalID'");
    const cashbank::ImportResult zero = cashbank::RunImport(cashbank::BankJournalImport(), o, accounts);
    EXPECT_FALSE(zero.imported);
    EXPECT_TRUE(zero.message.contains(QStringLiteral("对方分录汇率为零或为空"))) << zero.message.toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400"), 0);
    EXPECT_EQ(Int("SELECT EntryID FROM T0000040 WHERE EntryTag = 'BankJournalID'"), counter);
    Exec("UPDATE T0210120 SET ExchRate = 6.8 WHERE DocEntry = 5101 AND ItAcctID = 4");

    // Today only, another day: nothing; an account closed past the period
    // stops the run before anything is read.
    Exec("DELETE FROM T0211400");
    o.todayOnly = true;
    EXPECT_FALSE(cashbank::RunImport(cashbank::BankJournalImport(), o, accounts).imported);
    Exec("UPDATE T0211001 SET LastPeriod = 4 WHERE AcctID = 4");
    Accounts(accounts, false, true);
    o.todayOnly = false;
    const cashbank::ImportResult stop = cashbank::RunImport(cashbank::BankJournalImport(), o, accounts);
    EXPECT_EQ(stop.message, QStringLiteral("引入账户第 2 行的引入期间无效。"));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400"), 0);
}

TEST_P(JournalLedger, VouchersPerLineAreNumberedHookedAndLinked)
{
    Exec("UPDATE T0100000 SET GLNowPeriodID = 3");
    AddLine(101, "2026-03-10", 1, "D", "100");
    AddLine(102, "2026-03-11", 1, "C", "30");
    AddLine(103, "2026-03-12", 1, "D", "20");
    ClientDataSet source;
    Source(source, QStringLiteral("101,102,103"));
    const cashbank::ToDocResult r = cashbank::MakeVouchers(Options(true), source, QStringLiteral("T0211400"));
    ASSERT_TRUE(r.ok) << r.log.toStdString();
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.log.count(QStringLiteral("成功创建凭证:记 - ")), 3);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0210100 WHERE ForType = 'Cash' AND DocStatus = 'CG' AND ObjType = 2101 AND "
                  "DocIndex > 0 AND DocSNum IS NOT NULL"),
              3);
    EXPECT_EQ(Int("SELECT COUNT(DISTINCT DocNum) FROM T0210100 WHERE ForType = 'Cash'"), 3);
    ExpectBalanced();
    // The payment: the debit line (the offsetting account, with the
    // supplier) first; the journal line links to its own voucher line 2.
    const int entry = Int("SELECT DocEntry FROM T0211400 WHERE JournalID = 102");
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = %1 AND DocIt = 1 AND ItAcctID = 7 AND "
                                 "ItDebit = 30 AND SupplierID = 9 AND OffsettingDocIt = 2")
                      .arg(entry)
                      .toUtf8()
                      .constData()),
              1);
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = %1 AND DocIt = 2 AND ItAcctID = 3 AND "
                                 "ItCredit = 30 AND PayNum = 'P102' AND SupplierID IS NULL")
                      .arg(entry)
                      .toUtf8()
                      .constData()),
              1);
    EXPECT_EQ(Int("SELECT DocIt FROM T0211400 WHERE JournalID = 102"), 2);
    EXPECT_EQ(Int("SELECT DocIt FROM T0211400 WHERE JournalID = 101"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400 WHERE NumCa = 1 AND ItYear = 2026 AND PeriodNo = 3 AND DocNum IS NOT NULL"), 3);

    // "删单": only the drafts made here; the links in the journal cleared.
    AddVoucher(5201, 3, "2026-03-13", "9", "CG", {3, "RMB", "1", "5", "", "5"}, {7, "RMB", "1", "", "5", "5"});
    Exec("UPDATE T0211400 SET DocEntry = 5201, DocIt = 1 WHERE JournalID = 103");
    QList<int> entries;
    for (const char* id : {"101", "102", "103"})
        entries << Value(QStringLiteral("SELECT DocEntry FROM T0211400 WHERE JournalID = ") + QLatin1String(id)).ToInt();
    cashbank::DeleteMadeVouchers(entries);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0210100 WHERE ForType = 'Cash'"), 1);   // 103's own, no longer linked
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0210100 WHERE DocEntry = 5201"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400 WHERE JournalID IN (101, 102) AND DocEntry IS NULL AND DocNum IS NULL AND "
                  "ItYear IS NULL"),
              2);
    EXPECT_EQ(Int("SELECT DocEntry FROM T0211400 WHERE JournalID = 103"), 5201);
}

TEST_P(JournalLedger, ASummarisedVoucherNetsAndLinksEveryLine)
{
    Exec("UPDATE T0100000 SET GLNowPeriodID = 3");
    // A receipt of 100 and a payment of 30 on one account: one bank line of
    // 70 carrying both; a payment of 100 and a receipt of 30: credit 70.
    AddLine(201, "2026-03-10", 1, "D", "100");
    AddLine(202, "2026-03-10", 2, "C", "30");
    AddLine(211, "2026-03-11", 1, "C", "100");
    AddLine(212, "2026-03-11", 2, "D", "30");
    cashbank::ToDocOptions o = Options(false);
    o.mergeOwn = true;
    o.net = true;
    ASSERT_TRUE(cashbank::ToDocOptionsValid(o));
    ClientDataSet source;
    for (const auto& [ids, side, amount] :
         {std::tuple{"201,202", "ItDebit", 70}, std::tuple{"211,212", "ItCredit", 70}}) {
        Source(source, QLatin1String(ids));
        const cashbank::ToDocResult r = cashbank::MakeVouchers(o, source, QStringLiteral("T0211400"));
        ASSERT_TRUE(r.ok) << r.log.toStdString();
        EXPECT_EQ(r.count, 1);
        const int entry = Int(QStringLiteral("SELECT DocEntry FROM T0211400 WHERE JournalID = %1")
                                  .arg(QString::fromLatin1(ids).left(3))
                                  .toUtf8()
                                  .constData());
        ASSERT_GT(entry, 0);
        const QString bank = QStringLiteral("SELECT %1 FROM T0210120 WHERE DocEntry = %2 AND ItAcctID = 3");
        EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = %1 AND ItAcctID = 3").arg(entry).toUtf8().constData()), 1);
        EXPECT_EQ(Amount(bank.arg(QLatin1String(side)).arg(entry)), Decimal::FromInteger(amount));
        const int carrying = Value(bank.arg(QStringLiteral("DocIt")).arg(entry)).ToInt();
        EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0211400 WHERE JournalID IN (%1) AND DocEntry = %2 AND DocIt = %3")
                          .arg(QLatin1String(ids))
                          .arg(entry)
                          .arg(carrying)
                          .toUtf8()
                          .constData()),
                  2);
    }
    ExpectBalanced();

    // Everything netted away: no voucher, nothing linked.
    AddLine(221, "2026-03-12", 1, "D", "50");
    AddLine(222, "2026-03-12", 2, "C", "50");
    o.mergeOffsetting = true;
    Source(source, QStringLiteral("221,222"));
    const cashbank::ToDocResult zero = cashbank::MakeVouchers(o, source, QStringLiteral("T0211400"));
    EXPECT_FALSE(zero.ok);
    EXPECT_TRUE(zero.log.contains(QStringLiteral("221,222"))) << zero.log.toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0210100 WHERE ForType = 'Cash'"), 2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400 WHERE JournalID IN (221, 222) AND DocEntry IS NOT NULL"), 0);

    // The bank side nets away, the two offsetting accounts stay: a voucher
    // of two lines, both journal lines linked to it on line 0.
    AddLine(231, "2026-03-13", 1, "D", "50", 7);
    AddLine(232, "2026-03-13", 2, "C", "50", 8);
    o.mergeOffsetting = false;
    Source(source, QStringLiteral("231,232"));
    const cashbank::ToDocResult offsets = cashbank::MakeVouchers(o, source, QStringLiteral("T0211400"));
    ASSERT_TRUE(offsets.ok) << offsets.log.toStdString();
    const int made = Int("SELECT MAX(DocEntry) FROM T0210100 WHERE ForType = 'Cash'");
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = %1").arg(made).toUtf8().constData()), 2);
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0211400 WHERE JournalID IN (231, 232) AND DocEntry = %1 AND DocIt = 0")
                      .arg(made)
                      .toUtf8()
                      .constData()),
              2);
    ExpectBalanced();
}

// The summarised voucher's order and merges: "借借贷贷" puts every debit
// first in the order of the journal lines; offsetting lines of different
// suppliers stay apart under "汇总对方科目"; bank lines of different
// settlement dates stay apart when the settlement must be equal; an
// offsetting account kept in another currency takes the system currency
// with the local amounts.
TEST_P(JournalLedger, TheSummarisedVouchersOrderMergesAndCurrencies)
{
    Exec("UPDATE T0100000 SET GLNowPeriodID = 3");
    ClientDataSet source;
    const auto make = [&](const cashbank::ToDocOptions& o, const char* ids) {
        Source(source, QLatin1String(ids));
        const cashbank::ToDocResult r = cashbank::MakeVouchers(o, source, QStringLiteral("T0211400"));
        EXPECT_TRUE(r.ok) << r.log.toStdString();
        EXPECT_EQ(r.count, 1);
        return EntryOf(QString::fromLatin1(ids).section(u',', 0, 0).toInt());
    };

    // "借借贷贷", nothing merged.
    AddLine(401, "2026-03-10", 1, "D", "100");
    AddLine(402, "2026-03-10", 2, "C", "30", 8);
    AddLine(403, "2026-03-10", 3, "D", "20");
    cashbank::ToDocOptions o = Options(false);
    o.alternate = false;
    int entry = make(o, "401,402,403");
    EXPECT_EQ(VoucherLines(entry), (QStringList{"3:D 100", "8:D 30", "3:D 20", "7:C 100", "3:C 30", "7:C 20"}));
    for (auto [id, line] : {std::pair{401, 1}, std::pair{402, 5}, std::pair{403, 3}}) {
        EXPECT_EQ(EntryOf(id), entry);
        EXPECT_EQ(DocItOf(id), line) << id;
    }

    // "汇总对方科目" with netting: the same supplier merges, another stays.
    AddLine(411, "2026-03-11", 1, "D", "100");
    AddLine(412, "2026-03-11", 2, "D", "50");
    AddLine(413, "2026-03-11", 3, "D", "30");
    Exec("UPDATE T0211400 SET SupplierID = 10, SuppCode = 'S10', SuppName = '供应商10' WHERE JournalID = 412");
    o = Options(false);
    o.mergeOwn = o.mergeOffsetting = o.net = true;
    entry = make(o, "411,412,413");
    EXPECT_EQ(VoucherLines(entry), (QStringList{"3:D 180", "7:C 130", "7:C 50"}));
    EXPECT_EQ(Int(QStringLiteral("SELECT SupplierID FROM T0210120 WHERE DocEntry = %1 AND ItCredit = 50")
                      .arg(entry)
                      .toUtf8()
                      .constData()),
              10);

    // "汇总银行科目要求结算方式、结算日期相同": the 14th's lines merge, the
    // 15th's stays apart.
    AddLine(421, "2026-03-14", 1, "D", "100");
    AddLine(422, "2026-03-15", 1, "D", "40");
    AddLine(423, "2026-03-14", 2, "D", "60");
    o = Options(false);
    o.mergeOwn = o.mergeDebits = o.samePayment = true;
    entry = make(o, "421,422,423");
    const QStringList lines = VoucherLines(entry);
    EXPECT_EQ(lines.filter(QStringLiteral("3:")), (QStringList{"3:D 160", "3:D 40"})) << lines.join(u' ').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("7:")).size(), 3);
    EXPECT_EQ(DocItOf(421), DocItOf(423));
    EXPECT_NE(DocItOf(421), DocItOf(422));

    // A dollar line at 6.8 against an account kept in RMB: the offsetting
    // line is in the system currency with the local 68.
    Exec("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, DocPeriodNo, "
         "DocPeriodCode, ItDC, ItDebitFC, ItTotalFC, ItDebit, ItExplanation, OffsettingAcctID, OffsettingDesc, PayMethod, "
         "PayNum, PayDate, CollateTag, InitTag) VALUES (431, 4, 'USD', 6.8, '2026-03-16', 1, 3, 3, '202603', 'D', 10, 10, "
         "68, '美元收款', 8, '对方8', '1', 'P431', '2026-03-16', 'N', 0)");
    entry = make(Options(true), "431");
    ASSERT_EQ(QXDllExport::SysValues.SysCur, QStringLiteral("RMB"));
    EXPECT_EQ(VoucherLines(entry), (QStringList{"4:D 68 USD", "8:C 68"}));
    EXPECT_EQ(Amount(QStringLiteral("SELECT ItCreditFC FROM T0210120 WHERE DocEntry = %1 AND ItAcctID = 8").arg(entry)),
              Decimal::FromInteger(68));
    EXPECT_EQ(Amount(QStringLiteral("SELECT ItDebitFC FROM T0210120 WHERE DocEntry = %1 AND ItAcctID = 4").arg(entry)),
              Decimal::FromInteger(10));
    ExpectBalanced();
}

TEST_P(JournalLedger, AFailedRunLeavesNoVoucherAndNoLink)
{
    Exec("UPDATE T0100000 SET GLNowPeriodID = 3");
    AddLine(301, "2026-03-10", 1, "D", "10");
    AddLine(302, "2026-03-11", 1, "D", "20");
    AddLine(303, "2026-03-12", 1, "D", "30");
    // The third voucher's number is held already: its after-hook refuses it.
    AddVoucher(5301, 3, "2026-03-01", "0003", "CA", {3, "RMB", "1", "1", "", "1"}, {7, "RMB", "1", "", "1", "1"});
    ClientDataSet source;
    Source(source, QStringLiteral("301,302,303"));
    const cashbank::ToDocResult r = cashbank::MakeVouchers(Options(true), source, QStringLiteral("T0211400"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.log.contains(QStringLiteral("创建凭证失败"))) << r.log.toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0210100 WHERE ForType = 'Cash'"), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0210120 WHERE DocEntry <> 5301"), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400 WHERE DocEntry IS NOT NULL"), 0);

    // A line of a period the ledger has closed: refused before anything.
    Exec("UPDATE T0100000 SET GLNowPeriodID = 4");
    Source(source, QStringLiteral("301"));
    const cashbank::ToDocResult closed = cashbank::MakeVouchers(Options(true), source, QStringLiteral("T0211400"));
    EXPECT_FALSE(closed.ok);
    EXPECT_TRUE(closed.log.contains(QStringLiteral("已经结账"))) << closed.log.toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0210100 WHERE ForType = 'Cash'"), 0);
}

TEST_P(JournalLedger, DeletingVouchersNeedsTheVoucherRight)
{
    Exec("UPDATE T0100000 SET GLNowPeriodID = 3");
    AddLine(401, "2026-03-10", 1, "D", "10");
    ClientDataSet source;
    Source(source, QStringLiteral("401"));
    ASSERT_TRUE(cashbank::MakeVouchers(Options(true), source, QStringLiteral("T0211400")).ok);
    const int entry = Int("SELECT DocEntry FROM T0211400 WHERE JournalID = 401");
    Exec("DELETE FROM T0010021 WHERE UserGroup = 1 AND ObjType = 2101");
    ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
    // Without a level the voucher read shows nothing, so nothing is deleted
    // (a delta would be refused all the same).
    int deleted = -1;
    try {
        deleted = cashbank::DeleteMadeVouchers({entry});
    } catch (const platform::Error&) {
        deleted = 0;
    }
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0210100 WHERE ForType = 'Cash'"), 1);
}

// The opening point: the latest closing before the first day, else the
// account's opening (0 when it starts after the range), with the
// movements after it and before the first day.
TEST_P(JournalLedger, TheOpeningPointOfTheRunningBalance)
{
    AddLine(501, "2026-02-10", 1, "D", "40");
    Exec("UPDATE T0211400 SET DocPeriodID = 2 WHERE JournalID = 501");
    AddLine(502, "2026-03-05", 1, "C", "15");
    const auto& spec = cashbank::BankJournalBalance();
    cashbank::OpeningPoint o = cashbank::ReadOpeningPoint(spec, QStringLiteral("100201"), QStringLiteral("RMB"),
                                                          QDate(2026, 3, 10), QDate(2026, 3, 31));
    EXPECT_EQ(o.balance, Decimal::FromInteger(1000));
    EXPECT_EQ(o.debit, Decimal::FromInteger(40));
    EXPECT_EQ(o.credit, Decimal::FromInteger(15));
    EXPECT_EQ(o.date, QDate(2026, 2, 1));
    // February closed with 1 040: only March's line is brought forward.
    Exec("INSERT INTO T0211002 (CBalanceID, PeriodID, AcctID, CurrCode, Balance, BalanceFC, CashierPost) "
         "VALUES (1, 2, 3, 'RMB', 1040, 1040, 1)");
    o = cashbank::ReadOpeningPoint(spec, QStringLiteral("100201"), QStringLiteral("RMB"), QDate(2026, 3, 10),
                                   QDate(2026, 3, 31));
    EXPECT_EQ(o.balance, Decimal::FromInteger(1040));
    EXPECT_TRUE(o.debit.IsZero());
    EXPECT_EQ(o.credit, Decimal::FromInteger(15));
    EXPECT_EQ(o.date, QDate(2026, 3, 1));
    // A range ending before the account's start opens at 0; a quote in the
    // code finds nothing and fails nothing.
    o = cashbank::ReadOpeningPoint(spec, QStringLiteral("100201"), QStringLiteral("RMB"), QDate(2026, 1, 1),
                                   QDate(2026, 1, 31));
    EXPECT_TRUE(o.balance.IsZero());
    EXPECT_EQ(o.date, QDate(2026, 2, 1));
    o = cashbank::ReadOpeningPoint(spec, QStringLiteral("10'0201"), QStringLiteral("RMB"), QDate(2026, 3, 1),
                                   QDate(2026, 3, 31));
    EXPECT_TRUE(o.balance.IsZero());
}

INSTANTIATE_TEST_SUITE_P(Backends, JournalLedger,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
