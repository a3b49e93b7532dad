#pragma once
// A general ledger over two fiscal years for the period-end tests, on
// SQLite and PostgreSQL: periods 1 to 12 of 2026 (the template's) and 13 to
// 15 of 2027, GL start period 2 unless a test sets `start` before SetUp
// (opening rows of both balance tables there, with the year sums before
// the start, and the check-item openings T0211018), a few accounts (cash 1001, bank
// 1002, payables 2202, expense 5001, income 6001), vouchers added by the
// tests. Reference() rebuilds what both balance tables must hold for the
// periods from the start to the current one (GLBalanceReference.h).

#include "ledger/tests/GLBalanceReference.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/remote/ServerConnection.h"
#include "testing/PluginFixture.h"
#include "testing/ProviderReads.h"
#include "testing/AdminSetTest.h"
#include "testing/TestServer.h"

#include <QDate>
#include <gtest/gtest.h>

#include <memory>

namespace periodtest {

using glref::Row;
using glref::Table;
using platform::Decimal;
using platform::Variant;
using tallytest::AccountSetDb;
using tallytest::Backend;

constexpr int kStart = 2;

using glref::D;
using glref::ItemsKey;
using Line = glref::TestLine;
using Voucher = glref::TestVoucher;

class LedgerTest : public tallytest::AdminSetTest {
protected:
    void SetUp() override
    {
        SkipWithoutCluster();
        if (IsSkipped())
            return;
        MakeServer();
        SeedLedger();
    }

    // The server and the session (the form tests log a shell in instead).
    virtual void MakeServer() { AdminSetTest::SetUp(); }
    // The base's set, or the shell fixture's server's.
    virtual AccountSetDb& Set() { return AdminSetTest::Set(); }

    // The opening rows at the start period (key without period → amounts):
    // cash 1001 debit 500 (year debit before the start 800, credit 300),
    // payables 2202 credit 500; check items: payables of supplier 7 −300
    // and of supplier 8 −200.
    static QMap<QString, Row> Opening(bool items)
    {
        const auto row = [](const char* qty, const char* amount, const char* yd, const char* yc) {
            Row r{};
            r[0] = r[15] = D(qty);
            r[1] = r[2] = r[16] = r[17] = D(amount);
            r[10] = r[11] = D(yd);
            r[13] = r[14] = D(yc);
            return r;
        };
        if (items)
            return {{QStringLiteral("2202|RMB") + ItemsKey(7, QString()), row("", "-300", "", "300")},
                    {QStringLiteral("2202|RMB") + ItemsKey(8, QString()), row("", "-200", "", "200")}};
        return {{QStringLiteral("1001|RMB"), row("3", "500", "800", "300")},
                {QStringLiteral("2202|RMB"), row("", "-500", "", "500")}};
    }

    void SeedLedger()
    {
        AccountSetDb& db = Set();
        glref::Add2027Periods(db, 3);
        db.Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = %1, GLNowPeriodID = %1 WHERE DefID = 1").arg(start));
        // The check-item openings the start period is rebuilt from (credit
        // balances of the payables).
        db.Execute(QStringLiteral("INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, SupplierID, InitDC, InitBalance, "
                                  "InitBalanceFC, YearCredit, YearCreditFC) VALUES (%1, 2202, 0, 'RMB', 7, 'C', 300, 300, 300, "
                                  "300), (%1, 2202, 0, 'RMB', 8, 'C', 200, 200, 200, 200)")
                       .arg(start));
        struct Account {
            int id;
            const char* code;
            const char* name;
            int cash, bank;
        };
        for (const Account& a : {Account{1001, "1001", "库存现金", 1, 0}, Account{1002, "1002", "银行存款", 0, 1},
                                 Account{2202, "2202", "应付账款", 0, 0}, Account{5001, "5001", "管理费用", 0, 0},
                                 Account{6001, "6001", "主营业务收入", 0, 0}})
            db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, IsCash, IsBank) VALUES (%1, '%2', "
                                      "'%3', %4, %5)")
                           .arg(a.id)
                           .arg(QLatin1String(a.code), QString::fromUtf8(a.name))
                           .arg(a.cash)
                           .arg(a.bank));
        for (const bool items : {false, true})
            glref::StoreRows(db, start, Opening(items), items);
    }

    void Add(const Voucher& v) { glref::AddVoucher(Set(), v); }

    int Now() { return Set().Value(QStringLiteral("SELECT GLNowPeriodID FROM T0100000 WHERE DefID = 1")).ToInt(); }

    QList<glref::Period> Periods(int from, int to)
    {
        QList<glref::Period> out;
        for (int p = from; p <= to; ++p)
            out.append({p, Set().Value(QStringLiteral("SELECT [No] FROM T0102000 WHERE PeriodID = %1").arg(p)).ToInt()});
        return out;
    }

    // Both tables for the periods from the start to the current one equal
    // the reference over the posted lines, exact, 0 stored as NULL; rows of
    // later periods (provisional) close as opening + debit − credit and are
    // never all zero.
    void ExpectTablesEqualTheReference(const QString& when)
    {
        SCOPED_TRACE(when.toStdString());
        const int now = Now();
        const QList<glref::Line> lines = glref::PostedLines(Set());
        for (const bool items : {false, true}) {
            const char* name = items ? "T0211008" : "T0211007";
            QStringList zeros;
            const Table stored = glref::Stored(Set(), items, start, now, &zeros);
            const Table expected = glref::Roll(Opening(items), Periods(start, now), lines, items);
            EXPECT_EQ(glref::Diff(expected, stored).toStdString(), "") << name;
            const Table later = glref::Stored(Set(), items, now + 1, 1000, &zeros);
            for (auto it = later.cbegin(); it != later.cend(); ++it)
                for (int s = 0; s < 3; ++s)
                    EXPECT_EQ(it.value()[15 + s], it.value()[s] + it.value()[3 + s] - it.value()[6 + s])
                        << name << " " << it.key().toStdString();
            EXPECT_EQ(zeros.join(u'\n').toStdString(), "") << name;
            EXPECT_EQ(glref::Stored(Set(), items, 0, start - 1).size(), 0) << name;
        }
    }

    QString Status(int doc)
    {
        return Set()
            .Value(QStringLiteral("SELECT DocStatus + '/' + ISNULL(StatusDesc, '') + '/' + ISNULL(PurseBearer, '') FROM "
                                  "T0210100 WHERE DocEntry = %1")
                       .arg(doc))
            .ToString();
    }

    int start = kStart; // GLStartPeriodID
};

// ---- Foreign-currency, check-item and profit-and-loss balances (the
// period-end voucher runs). SeedForeignLedger adds, at `period` (a start
// period, so the rows are openings the posting keeps):
//   currency USD (rate 7); account types 1 (assets, liabilities) and 5
//   (profit and loss, SYAdjust 1); directions: 1001/1002/1102/1123/5001/
//   5002/5003/6711 "D", 2202/2203/2204/4103/6001/6002/6301 "C";
//   1102 bank in USD, rate adjusted: 700 = USD 100 (book rate 7);
//   1123 receivable in USD, rate adjusted: 720 = USD 100 (book rate 7.2);
//   2203 payable in USD with supplier items ("S:Y;"), rate adjusted:
//     account −710 = USD −100, items 7 and 8 each −350 = USD −50 (the
//     items cover the foreign money but not the local amount);
//   2204 the same with account −710 and item 8 −360 (the items cover all
//     of it; item 8 is at 7.2 already);
//   4103 本年利润; 5002 expense, 5003 expense with supplier items, 6002
//   income with quantities, 6301 exchange gain (income), 6711 exchange loss
//   (expense) — all without balances;
//   pay methods 1 "现金" and 9 "其他".
inline void SeedForeignLedger(AccountSetDb& db, int period)
{
    db.Execute(QStringLiteral("INSERT INTO T0100044 (PayMethod, PayCase, PayMthDesc) VALUES (1, 1, '现金'), (9, 5, '其他')"));
    db.Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, CurrName, Symbol, LastPrcnt, "
                              "AdjustTag, Active) VALUES ('USD', 'N', 2, 7, '美元', '$', 7, 1, 1)"));
    db.Execute(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, SYAdjust) VALUES (1, '1', '资产', 0), "
                              "(5, '5', '损益', 1)"));
    struct Account {
        int id;
        const char* code;
        const char* name;
        int type;
        const char* dc;
        int bank, adjust, qty;
        const char* items;
    };
    for (const Account& a : {Account{1102, "1102", "美元存款", 1, "D", 1, 1, 0, ""},
                             Account{1123, "1123", "美元预付", 1, "D", 0, 1, 0, ""},
                             Account{2203, "2203", "美元应付", 1, "C", 0, 1, 0, "S:Y;"},
                             Account{2204, "2204", "美元应付二", 1, "C", 0, 1, 0, "S:Y;"},
                             Account{4103, "4103", "本年利润", 1, "C", 0, 0, 0, ""},
                             Account{5002, "5002", "销售费用", 5, "D", 0, 0, 0, ""},
                             Account{5003, "5003", "研发费用", 5, "D", 0, 0, 0, "S:Y;"},
                             Account{6002, "6002", "其他业务收入", 5, "C", 0, 0, 1, ""},
                             Account{6301, "6301", "汇兑收益", 5, "C", 0, 0, 0, ""},
                             Account{6711, "6711", "汇兑损失", 5, "D", 0, 0, 0, ""}})
        db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, DC, IsBank, AdjustRate, "
                                  "QtyEnter, ACItemFormat, CurrCode, LevelCode) VALUES (%1, '%2', '%3', '%3', %4, '%5', %6, %7, "
                                  "%8, '%9', 'USD', '%2')")
                       .arg(a.id)
                       .arg(QLatin1String(a.code), QString::fromUtf8(a.name))
                       .arg(a.type)
                       .arg(QLatin1String(a.dc))
                       .arg(a.bank)
                       .arg(a.adjust)
                       .arg(a.qty)
                       .arg(QLatin1String(a.items)));
    db.Execute(QStringLiteral("UPDATE T0102010 SET FullName = AcctName, LevelCode = AcctCode, DC = 'D' WHERE AcctID IN "
                              "(1001, 1002, 5001)"));
    db.Execute(QStringLiteral("UPDATE T0102010 SET FullName = AcctName, LevelCode = AcctCode, DC = 'C' WHERE AcctID IN "
                              "(2202, 6001)"));
    db.Execute(QStringLiteral("UPDATE T0102010 SET AcctType = 5 WHERE AcctID IN (5001, 6001)"));
    // Opening = closing rows: local and foreign amounts.
    const auto row = [](const char* local, const char* foreign) {
        Row r{};
        r[1] = r[16] = D(local);
        r[2] = r[17] = D(foreign);
        return r;
    };
    glref::StoreRows(db, period,
                     {{QStringLiteral("1102|USD"), row("700", "100")},
                      {QStringLiteral("1123|USD"), row("720", "100")},
                      {QStringLiteral("2203|USD"), row("-710", "-100")},
                      {QStringLiteral("2204|USD"), row("-710", "-100")}},
                     false);
    glref::StoreRows(db, period,
                     {{QStringLiteral("2203|USD") + ItemsKey(7, QString()), row("-350", "-50")},
                      {QStringLiteral("2203|USD") + ItemsKey(8, QString()), row("-350", "-50")},
                      {QStringLiteral("2204|USD") + ItemsKey(7, QString()), row("-350", "-50")},
                      {QStringLiteral("2204|USD") + ItemsKey(8, QString()), row("-360", "-50")}},
                     true);
}

// The account set's finance options (T0100000.FinOption, read by the
// voucher hooks): the positions (from 1) in `on` are "1".
inline void SetFinanceOptions(AccountSetDb& db, const QList<int>& on)
{
    platform::ClientDataSet options;
    options.GetFieldDefs().Add(QStringLiteral("BooleanStr"), platform::FieldType::WideString, 512);
    options.CreateDataSet();
    QString flags(500, u'0');
    for (const int p : on)
        flags[p - 1] = u'1';
    options.AppendRecord({Variant(flags)});
    db.Execute(QStringLiteral("UPDATE T0100000 SET FinOption = ? WHERE DefID = 1"),
               {Variant(QString::fromUtf8(platform::EncodeXmlPacket(options.Data())))});
}

// The ledger on a shell logged in as the test user (the forms and the
// period-end voucher module): the user's group gets the rights of
// Rights(); SetUp seeds the ledger, runs Seed() and logs the shell in again
// (so it reads what was seeded), with the plug-in's framework in process.
class ShellLedgerTest : public LedgerTest {
protected:
    virtual QList<int> Rights() const = 0;
    virtual void Seed() {}

    void MakeServer() override
    {
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        for (const int type : Rights())
            env->GrantRight(type);
    }
    AccountSetDb& Set() override { return env->server.Set(QStringLiteral("demo")); }

    void SetUp() override
    {
        LedgerTest::SetUp();
        if (IsSkipped())
            return;
        Seed();
        ASSERT_EQ(frameworktest::LoginAgain(*env, in, {"CDS_SysInitInfo"}), 0);
    }
    void TearDown() override
    {
        in.reset();
        env.reset();
    }

    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
};

} // namespace periodtest
