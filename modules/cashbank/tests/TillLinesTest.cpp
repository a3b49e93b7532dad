// The line routines that call the server, on SQLite and PostgreSQL: keys
// from the two counters, the day sequence over all accounts of a table, the
// period of a date, one-side amounts, the opening items' sums with a quote
// in the code, and a failed save whose keys go back to -1 so the retry
// takes fresh ones.

#include "modules/cashbank/TillLines.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "testing/PluginFixture.h"

#include <gtest/gtest.h>

using platform::ClientDataSet;
using platform::DateTime;
using platform::Decimal;
using platform::Variant;

namespace {

Decimal D(const char* text)
{
    return *Decimal::FromString(QString::fromLatin1(text));
}

class TillLines : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        env->GrantRight(2140);
        env->GrantRight(2141);
        env->GrantRight(2144);
        StartFramework();
        Exec("DELETE FROM T0102000");
        Exec("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo) "
             "VALUES (1, 2026, 1, '202601', '2026年1期', '2026-01-01', '2026-01-31')");
        Exec("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo) "
             "VALUES (2, 2026, 2, '202602', '2026年2期', '2026-02-01', '2026-02-28')");
        Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, IsNode, IsBank) "
             "VALUES (3, '100201', '工行', 1, 2, '1.02.01.', '1.02.', 1, 1)");
        Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, IsNode, IsBank) "
             "VALUES (4, '1002''9', '中行', 1, 2, '1.02.02.', '1.02.', 1, 1)");
        Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod) VALUES (1, 3, 'RMB', 2, 2)");
        Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod) VALUES (2, 4, 'RMB', 2, 2)");
    }
    void Exec(const char* sql) { env->server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql)); }
    std::unique_ptr<ClientDataSet> Lines(const cashbank::LineTable& table,
                                         const QString& where = QStringLiteral("WHERE JournalID = -1"))
    {
        auto ds = std::make_unique<ClientDataSet>();
        ds->SetRemoteServer(QXDllExport::ShellConnection);
        ds->SetProviderName(table.provider);
        ds->SetCommandText(where);
        ds->Open();
        return ds;
    }
    // A new line as a dialog fills it: key -1, the day sequence, the period.
    void NewLine(ClientDataSet& ds, const cashbank::LineTable& table, int acct, QDate date, const char* dc,
                 const char* amount, bool opening = false)
    {
        ds.Append();
        ds.FieldByName(QStringLiteral("JournalID")).SetAsInteger(-1);
        ds.FieldByName(QStringLiteral("ItAcctID")).SetAsInteger(acct);
        ds.FieldByName(QStringLiteral("ItCur")).SetAsString(QStringLiteral("RMB"));
        ds.FieldByName(QStringLiteral("ExchRate")).SetAsFloat(1);
        ds.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(DateTime::FromDate(date));
        ds.FieldByName(QStringLiteral("DateIndex")).SetAsInteger(cashbank::NextDateIndex(table, date));
        cashbank::WriteDocPeriod(ds);
        ds.FieldByName(QStringLiteral("ItDC")).SetAsString(QLatin1String(dc));
        cashbank::WriteLineAmounts(ds, D(amount), 2);
        ds.FieldByName(QStringLiteral("InitTag")).SetAsBoolean(opening);
        ds.FieldByName(QStringLiteral("CollateTag")).SetAsString(QStringLiteral("N"));
        ds.Post();
    }
    // One save as the dialogs make it: keys, apply, commit; a failure rolls
    // back and gives the keys back.
    bool Save(ClientDataSet& ds, const cashbank::LineTable& table, cashbank::TakenKeys& keys)
    {
        try {
            QXDllExport::ServerBeginTrans();
            for (ds.First(); !ds.Eof(); ds.Next())
                keys.Take(ds, QStringLiteral("JournalID"), table.idClass);
            QXDllExport::ApplyUpdatesChecked(ds);
            QXDllExport::ServerCommitTrans();
            keys.Forget();
            return true;
        } catch (const std::exception&) {
            QXDllExport::ServerRollbackTrans();
            keys.GiveBack();
            return false;
        }
    }
    int Stored(const char* sql)
    {
        return env->server.Set(QStringLiteral("demo")).Value(QString::fromUtf8(sql)).ToInt();
    }
};

TEST_P(TillLines, KeysDaySequenceAndPeriod)
{
    using namespace cashbank;
    // Two counters: the journal's and the statement's keys count apart.
    const int j1 = NewLineKey(BankJournal());
    const int j2 = NewLineKey(BankJournal());
    EXPECT_GE(j1, 1);
    EXPECT_EQ(j2, j1 + 1);
    EXPECT_GE(NewLineKey(BankRecord()), 1);

    const QDate day(2026, 2, 10);
    EXPECT_EQ(NextDateIndex(BankJournal(), day), 1);
    Exec("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, DocDate, DateIndex, InitTag, CollateTag) "
         "VALUES (5, 3, 'RMB', '2026-02-10', 1, 0, 'N'), (6, 4, 'RMB', '2026-02-10', 2, 0, 'N')");
    // All accounts of the table count; the other table and other days do not.
    EXPECT_EQ(NextDateIndex(BankJournal(), day), 3);
    EXPECT_EQ(NextDateIndex(BankRecord(), day), 1);
    EXPECT_EQ(NextDateIndex(BankJournal(), day.addDays(1)), 1);

    const PeriodOfDate p = FindPeriodOfDate(QDate(2026, 2, 28));
    ASSERT_TRUE(p.found);
    EXPECT_EQ(p.periodID, 2);
    EXPECT_EQ(p.no, 2);
    EXPECT_EQ(p.code, QStringLiteral("202602"));
    EXPECT_EQ(p.name, QStringLiteral("2026年2期"));
    EXPECT_EQ(p.postingFrom, QDate(2026, 2, 1));
    EXPECT_FALSE(FindPeriodOfDate(QDate(2026, 3, 1)).found);
}

TEST_P(TillLines, AmountsKeepOneSide)
{
    auto ds = Lines(cashbank::BankJournal());
    NewLine(*ds, cashbank::BankJournal(), 3, QDate(2026, 2, 3), "D", "10");
    // The credit entered after the debit: only the credit side stays.
    ds->Edit();
    ds->FieldByName(QStringLiteral("ItDC")).SetAsString(QStringLiteral("C"));
    ds->FieldByName(QStringLiteral("ExchRate")).SetAsFloat(6.83);
    cashbank::WriteLineAmounts(*ds, D("10.005"), 2);
    ds->Post();
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("ItDebitFC")).IsNull());
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("ItDebit")).IsNull());
    EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("ItCreditFC")).AsFloat(), 10.005);
    EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("ItTotalFC")).AsFloat(), 10.005);
    EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("ItCredit")).AsFloat(), 68.33);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("DocPeriodID")).AsInteger(), 2);
    // Zero: every amount NULL, never 0.
    ds->Edit();
    cashbank::WriteLineAmounts(*ds, D("0"), 2);
    ds->Post();
    for (const char* f : {"ItDebitFC", "ItCreditFC", "ItTotalFC", "ItDebit", "ItCredit"})
        EXPECT_TRUE(ds->FieldByName(QLatin1String(f)).IsNull()) << f;
}

// A save the server refuses (the second line lies before the account's
// start): nothing is written and its keys are -1 again; the corrected
// retry takes fresh keys from the counter.
TEST_P(TillLines, AFailedSaveGivesItsKeysBack)
{
    const auto& table = cashbank::BankJournal();
    auto ds = Lines(table);
    NewLine(*ds, table, 3, QDate(2026, 2, 5), "D", "100");
    NewLine(*ds, table, 3, QDate(2026, 1, 5), "C", "30");
    cashbank::TakenKeys keys;
    EXPECT_FALSE(Save(*ds, table, keys));
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM T0211400"), 0);
    for (ds->First(); !ds->Eof(); ds->Next())
        EXPECT_EQ(ds->FieldByName(QStringLiteral("JournalID")).AsInteger(), -1);

    ds->Last();
    ds->Edit();
    ds->FieldByName(QStringLiteral("DocDate")).SetAsDateTime(DateTime::FromDate(QDate(2026, 2, 6)));
    ds->Post();
    EXPECT_TRUE(Save(*ds, table, keys)) << QXDllExport::GetServerErrorText().toStdString();
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM T0211400"), 2);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM T0211400 WHERE JournalID < 1"), 0);
    EXPECT_EQ(Stored("SELECT COUNT(DISTINCT JournalID) FROM T0211400"), 2);
    EXPECT_TRUE(keys.IsEmpty());
}

// A list's delete goes from the rows the list read: the chosen lines go
// and the others stay; a line changed since the read (reconciled here) or
// one the line rule refuses fails the whole delete with nothing deleted,
// and the rule's own text reaches the caller.
TEST_P(TillLines, ListedLinesDeleteAllOrNothing)
{
    const auto& table = cashbank::BankJournal();
    Exec("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, DocDate, ItDC, ItDebitFC, InitTag, CollateTag) "
         "VALUES (11, 3, 'RMB', '2026-02-03', 'D', 5, 0, 'N'), (12, 3, 'RMB', '2026-02-04', 'D', 6, 0, 'N'), "
         "(13, 3, 'RMB', '2026-02-05', 'C', 7, 0, 'N'), (14, 3, 'RMB', '2026-02-06', 'C', 8, 0, 'Y')");
    const auto list = [&] { return Lines(table, QStringLiteral("WHERE 1=1 ORDER BY JournalID")); };
    const auto message = [&](const QList<int>& rows, ClientDataSet& ds) {
        try {
            cashbank::DeleteListedLines(table, ds, rows);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    {
        // 12 reconciled after the read: its delete compares the read values.
        auto ds = list();
        Exec("UPDATE T0211400 SET CollateTag = 'Y' WHERE JournalID = 12");
        EXPECT_FALSE(message({0, 1}, *ds).isEmpty());
        EXPECT_EQ(Stored("SELECT COUNT(*) FROM T0211400"), 4);
        Exec("UPDATE T0211400 SET CollateTag = 'N' WHERE JournalID = 12");
    }
    {
        // 14 is reconciled: the rule's refusal, nothing deleted.
        auto ds = list();
        EXPECT_TRUE(message({0, 3}, *ds).contains(QStringLiteral("已经勾对")));
        EXPECT_EQ(Stored("SELECT COUNT(*) FROM T0211400"), 4);
    }
    // The list's own columns (the running balance) written locally, as the
    // form does, are not stored values: the delete passes.
    auto ds = list();
    ds->SetLogChanges(false);
    ds->FieldByName(QStringLiteral("ItBalance")).SetReadOnly(false);
    ds->SetFieldsInRows({&ds->FieldByName(QStringLiteral("ItBalance"))}, [](int row, QList<Variant>& values) {
        values[0] = Variant(100.5 + row);
        return true;
    });
    ds->MergeChangeLog();
    EXPECT_EQ(message({2, 0}, *ds), QString());
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM T0211400"), 2);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM T0211400 WHERE JournalID IN (12, 14)"), 2);
    EXPECT_EQ(ds->RecordCount(), 4);   // the list is read again by its form
}

// A list's delete of many lines when one of them was changed by another
// session after the read, in each way the delete compares a line: a value
// all the lines share, a value that differs from line to line (moved to
// another line's value, so only the line's own comparison tells), an
// amount by its least step, a null given a value, a value made null, the
// line deleted. The whole delete is refused and nothing of it is deleted.
TEST_P(TillLines, ListedLinesChangedMeanwhileRefuseTheWholeDelete)
{
    const auto& table = cashbank::BankJournal();
    struct Case {
        const char* what;
        const char* change;   // of line 13, after the read
        int left;             // lines stored after the refused delete
    };
    const Case cases[] = {
        {"shared text", "UPDATE T0211400 SET ItExplanation = 'Y' WHERE JournalID = 13", 6},
        {"shared amount", "UPDATE T0211400 SET ItDebitFC = 5.01 WHERE JournalID = 13", 6},
        {"day sequence of another line", "UPDATE T0211400 SET DateIndex = 4 WHERE JournalID = 13", 6},
        {"date of another line", "UPDATE T0211400 SET DocDate = '2026-02-04' WHERE JournalID = 13", 6},
        {"null given a value", "UPDATE T0211400 SET Remark = 'r' WHERE JournalID = 13", 6},
        {"value made null", "UPDATE T0211400 SET ItExplanation = NULL WHERE JournalID = 13", 6},
        {"line deleted", "DELETE FROM T0211400 WHERE JournalID = 13", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM T0211400");
        Exec("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, ItDC, ItDebitFC, "
             "ItExplanation, InitTag, CollateTag) VALUES "
             "(11, 3, 'RMB', 1, '2026-02-01', 1, 'D', 5, 'X', 0, 'N'), (12, 3, 'RMB', 1, '2026-02-02', 2, 'D', 5, 'X', 0, 'N'), "
             "(13, 3, 'RMB', 1, '2026-02-03', 3, 'D', 5, 'X', 0, 'N'), (14, 3, 'RMB', 1, '2026-02-04', 4, 'D', 5, 'X', 0, 'N'), "
             "(15, 3, 'RMB', 1, '2026-02-05', 5, 'D', 5, 'X', 0, 'N'), (16, 3, 'RMB', 1, '2026-02-06', 6, 'D', 5, 'X', 0, 'N')");
        auto ds = Lines(table, QStringLiteral("WHERE 1=1 ORDER BY JournalID"));
        ASSERT_EQ(ds->RecordCount(), 6);
        Exec(c.change);
        EXPECT_ANY_THROW(cashbank::DeleteListedLines(table, *ds, {5, 0, 1, 2, 3, 4}));
        EXPECT_EQ(Stored("SELECT COUNT(*) FROM T0211400"), c.left);
    }
    // Unchanged, the same delete goes whole.
    Exec("DELETE FROM T0211400");
    Exec("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, ItDC, ItDebitFC, "
         "ItExplanation, InitTag, CollateTag) VALUES "
         "(11, 3, 'RMB', 1, '2026-02-01', 1, 'D', 5, 'X', 0, 'N'), (12, 3, 'RMB', 1, '2026-02-02', 2, 'D', 5, 'X', 0, 'N'), "
         "(13, 3, 'RMB', 1, '2026-02-03', 3, 'D', 5, 'X', 0, 'N')");
    auto ds = Lines(table, QStringLiteral("WHERE 1=1 ORDER BY JournalID"));
    cashbank::DeleteListedLines(table, *ds, {2, 0, 1});
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM T0211400"), 0);
}

TEST_P(TillLines, OpeningItemsSums)
{
    EXPECT_EQ(cashbank::OpeningItemsText(QStringLiteral("1002'9"), QStringLiteral("RMB")),
              QStringLiteral("WHERE AcctCode = '1002''9' AND ItCur = 'RMB' AND InitTag = 1 GROUPWHERE 1=1 "));
    // None yet: 0.
    auto none = cashbank::ReadOpeningItems(true, QStringLiteral("1002'9"), QStringLiteral("RMB"));
    EXPECT_TRUE(none.debitFC.IsZero() && none.creditFC.IsZero());
    Exec("INSERT INTO T0211500 (JournalID, ItAcctID, ItCur, DocDate, ItDC, ItDebitFC, ItCreditFC, InitTag, CollateTag) "
         "VALUES (1, 4, 'RMB', '2026-01-20', 'D', 12.5, NULL, 1, 'N'), (2, 4, 'RMB', '2026-01-21', 'C', NULL, 2.25, 1, 'N'), "
         "(3, 4, 'RMB', '2026-02-21', 'C', NULL, 99, 0, 'N'), (4, 3, 'RMB', '2026-01-21', 'C', NULL, 7, 1, 'N')");
    const auto sums = cashbank::ReadOpeningItems(true, QStringLiteral("1002'9"), QStringLiteral("RMB"));
    EXPECT_EQ(sums.debitFC, D("12.5"));
    EXPECT_EQ(sums.creditFC, D("2.25"));
    const auto journal = cashbank::ReadOpeningItems(false, QStringLiteral("1002'9"), QStringLiteral("RMB"));
    EXPECT_TRUE(journal.debitFC.IsZero());
}

// The bank look-ups' providers: banks with their address row, bank
// accounts with their bank's and currency's names; a user with the account
// list's right (2140) reads them but writes neither.
TEST_P(TillLines, BankListsReadWithTheirJoins)
{
    Exec("INSERT INTO T0100095 (AddressID, AddrDesc, AddPhone) VALUES (7, '北京市西城区', '010-1234')");
    Exec("INSERT INTO T0100051 (BankID, BankName, BKAddressID, BKLinkMan, BKRemark) VALUES (1, '工商银行', 7, '王', NULL), "
         "(2, '中国银行', NULL, NULL, '外币')");
    Exec("INSERT INTO T0100052 (BankAcctID, BankAccountCode, BankID, CurrCode, CreateDate, Remark) VALUES "
         "(1, '6222001', 1, 'RMB', '2025-05-01', NULL), (2, '6222002', 2, 'USD', NULL, '美元户')");
    ClientDataSet banks;
    banks.SetRemoteServer(QXDllExport::ShellConnection);
    banks.SetProviderName(QStringLiteral("QX_DMBank"));
    banks.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY BankName"));
    banks.Open();
    ASSERT_EQ(banks.RecordCount(), 2);
    ASSERT_TRUE(banks.Locate(QStringLiteral("BankID"), Variant(1)));
    EXPECT_EQ(banks.FieldByName(QStringLiteral("AddrDesc")).AsString(), QStringLiteral("北京市西城区"));
    EXPECT_EQ(banks.FieldByName(QStringLiteral("AddPhone")).AsString(), QStringLiteral("010-1234"));
    EXPECT_EQ(banks.FieldByName(QStringLiteral("BKLinkMan")).AsString(), QStringLiteral("王"));

    ClientDataSet accounts;
    accounts.SetRemoteServer(QXDllExport::ShellConnection);
    accounts.SetProviderName(QStringLiteral("QX_DMBankAccount"));
    accounts.SetCommandText(QStringLiteral("WHERE BankID = 1"));
    accounts.Open();
    ASSERT_EQ(accounts.RecordCount(), 1);
    EXPECT_EQ(accounts.FieldByName(QStringLiteral("BankName")).AsString(), QStringLiteral("工商银行"));
    EXPECT_EQ(accounts.FieldByName(QStringLiteral("CurrName")).AsString(), QStringLiteral("人民币"));
    EXPECT_EQ(accounts.FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("RMB"));

    accounts.Edit();
    accounts.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("改"));
    accounts.Post();
    EXPECT_THROW(accounts.ApplyUpdates(0), std::exception);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM T0100052 WHERE Remark IS NOT NULL"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, TillLines,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
