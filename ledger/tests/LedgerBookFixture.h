#pragma once
// The ledger of the book tests, on SQLite and PostgreSQL, posted and closed
// by the real posting and close runs (GLPostRun, GLCloseRun), so a book's
// rows can be compared with what posting and closing write.
//
// Periods: 1 to 12 of 2026 (the template's) and 13 to 24 of 2027; the GL
// start period is kStart (2): the opening rows of T0211007 are stored there,
// with year sums before the start. Currencies RMB (system) and USD (rate 7).
// Voucher words 记 (NumCa 1) and 收 (NumCa 2).
//
// The chart (AcctID = the code as a number; LevelCode "<type>.<nn>.<nn>."):
//   type 1 资产 (debit)
//     1001 库存现金                         leaf, RMB
//     1002 银行存款                         parent of two currencies
//       100201 工行存款                     leaf, RMB
//       100202 中行美元户                   leaf, USD
//     1122 应收账款                         parent, three levels
//       112201 华东客户                     parent
//         11220101 甲公司                   leaf
//         11220102 乙公司                   leaf
//       112202 华北客户                     leaf
//     1403 进口原材料                       leaf, USD, quantities in 吨
//     1601 固定资产                         leaf, frozen
//   type 2 负债 (credit)
//     2202 应付账款                         leaf, credit
// Openings at kStart (local / foreign / quantity; year sums before the
// start in brackets): 1001 1 000 (year debit 800, year credit 300);
// 100201 5 000; 100202 700 = USD 100; 11220101 300; 1403 1 400 = USD 200,
// 10 吨; 1601 8 000; 2202 −16 400.
//
// LedgerBook works on any account set (a TestServer's or a PluginFixture's);
// LedgerBookTest is the gtest base with a server, a session and the chart,
// the periods and the openings seeded (no vouchers); LedgerVouchersTest
// adds SeedVouchers.
//
// Reference(): what a book must show for the ledger as it stands, computed
// in C++ from the openings and the voucher lines (exact decimals): per
// account (leaf and parent), currency and period from kStart, the opening,
// the movement, the year sums and the closing (glref::Row's eighteen
// amounts: qty / local / foreign of opening, debit, credit, year debit,
// year credit, closing). A parent's row is the sum of its descendants'
// rows (same account type, level-code prefix). Rows whose amounts are all
// zero are left out, like the balance tables leave them out.

#include "ledger/GLCloseRun.h"
#include "ledger/GLPostRun.h"
#include "ledger/tests/GLBalanceReference.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/remote/ServerConnection.h"
#include "testing/AdminSetTest.h"
#include "testing/TestServer.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace ledgertest {

using glref::D;
using glref::Row;
using glref::Table;
using platform::Decimal;
using platform::Variant;
using tallytest::AccountSetDb;
using tallytest::Backend;

constexpr int kStart = 2;          // GL start period (2026-02)
constexpr int kLastPeriod = 24;    // 2027-12
constexpr int kWordJi = 1;         // 记
constexpr int kWordShou = 2;       // 收

struct Account {
    int id;
    const char* code;
    const char* name;
    int type;              // 1 资产, 2 负债
    int levels;
    const char* levelCode;
    const char* dc;
    bool leaf;
    const char* cur;       // the account's currency
    bool qty = false;      // QtyEnter, unit 吨
    bool frozen = false;
};

inline const QList<Account>& Chart()
{
    static const QList<Account> chart{
        {1001, "1001", "库存现金", 1, 1, "1.01.", "D", true, "RMB"},
        {1002, "1002", "银行存款", 1, 1, "1.02.", "D", false, "RMB"},
        {100201, "100201", "工行存款", 1, 2, "1.02.01.", "D", true, "RMB"},
        {100202, "100202", "中行美元户", 1, 2, "1.02.02.", "D", true, "USD"},
        {1122, "1122", "应收账款", 1, 1, "1.03.", "D", false, "RMB"},
        {112201, "112201", "华东客户", 1, 2, "1.03.01.", "D", false, "RMB"},
        {11220101, "11220101", "甲公司", 1, 3, "1.03.01.01.", "D", true, "RMB"},
        {11220102, "11220102", "乙公司", 1, 3, "1.03.01.02.", "D", true, "RMB"},
        {112202, "112202", "华北客户", 1, 2, "1.03.02.", "D", true, "RMB"},
        {1403, "1403", "进口原材料", 1, 1, "1.04.", "D", true, "USD", true},
        {1601, "1601", "固定资产", 1, 1, "1.05.", "D", true, "RMB", false, true},
        {2202, "2202", "应付账款", 2, 1, "2.01.", "C", true, "RMB"},
    };
    return chart;
}

// A voucher line: amounts as texts ("" for NULL). Foreign lines are at
// rate 7 (glref::AddVoucher).
using Line = glref::TestLine;

// A voucher, unposted when added: word 记 or 收, number as text, status
// "CG" (saved), "AC" (approved) or "CA" (cancelled); dated the first day
// of its period unless a date is given.
struct Voucher {
    int doc;
    int period;
    int word = kWordJi;
    QString num;                 // "" : doc % 1000
    const char* status = "CG";
    QList<Line> lines;
    QDate date = {};
};

class LedgerBook {
public:
    explicit LedgerBook(AccountSetDb& db) : m_db(db) {}

    AccountSetDb& Db() { return m_db; }

    // Periods 13–24, currency USD, the two account types, the voucher
    // words, the chart, the GL start and current period kStart, the
    // openings. Once per account set.
    void SeedLedger()
    {
        for (int no = 1; no <= 12; ++no) {
            const QDate from(2027, no, 1);
            m_db.Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, "
                                        "PostingTo, Active, Locked) VALUES (%1, 2027, %2, '%3', '2027年第%2期', '%4', '%5', "
                                        "'Y', 'N')")
                             .arg(12 + no)
                             .arg(no)
                             .arg(from.toString(QStringLiteral("yyyy-MM")), from.toString(Qt::ISODate),
                                  from.addMonths(1).addDays(-1).toString(Qt::ISODate)));
        }
        if (m_db.Value(QStringLiteral("SELECT COUNT(*) FROM T0100035 WHERE CurrCode = 'USD'")).ToInt() == 0)
            m_db.Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, CurrName, Symbol, "
                                        "LastPrcnt, AdjustTag, Active) VALUES ('USD', 'N', 2, 7, '美元', '$', 7, 0, 1)"));
        m_db.Execute(QStringLiteral("DELETE FROM T0102011 WHERE AcctType IN (1, 2)"));
        m_db.Execute(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, SYAdjust) VALUES "
                                    "(1, '1', '资产', 0), (2, '2', '负债', 0)"));
        m_db.Execute(QStringLiteral("DELETE FROM T0000030 WHERE ObjType = 2101"));
        m_db.Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem) VALUES "
                                    "(2101, %1, '记', 1, 1), (2101, %2, '收', 2, 0)")
                         .arg(kWordJi)
                         .arg(kWordShou));
        for (const Account& a : Chart()) {
            const QString levelCode = QLatin1String(a.levelCode);
            const QString parent = levelCode.left(levelCode.lastIndexOf(u'.', levelCode.size() - 2) + 1);
            m_db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, "
                                        "Levels, LevelCode, PLevelCode, IsNode, Frozen, QtyEnter, UMCode) VALUES "
                                        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {Variant(a.id), Variant(QString::fromLatin1(a.code)), Variant(QString::fromUtf8(a.name)),
                          Variant(FullName(a)), Variant(QString::fromLatin1(a.cur)), Variant(QString::fromLatin1(a.dc)),
                          Variant(a.type), Variant(a.levels), Variant(levelCode),
                          Variant(a.levels == 1 ? QString() : parent), Variant(a.leaf), Variant(a.frozen),
                          Variant(a.qty), a.qty ? Variant(QStringLiteral("吨")) : Variant()});
        }
        m_db.Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = %1, GLNowPeriodID = %1 WHERE DefID = 1").arg(kStart));
        glref::StoreRows(m_db, kStart, Opening(), false);
    }

    // The openings keyed "acct|cur" as glref::Roll takes its base.
    static QMap<QString, Row> Opening()
    {
        const auto row = [](const char* local, const char* foreign, const char* qty, const char* yd, const char* yc) {
            Row r{};
            r[0] = r[15] = D(qty);
            r[1] = r[16] = D(local);
            r[2] = r[17] = D(foreign);
            r[10] = r[11] = D(yd);
            r[13] = r[14] = D(yc);
            return r;
        };
        return {{QStringLiteral("1001|RMB"), row("1000", "1000", "", "800", "300")},
                {QStringLiteral("100201|RMB"), row("5000", "5000", "", "", "")},
                {QStringLiteral("100202|USD"), row("700", "100", "", "", "")},
                {QStringLiteral("11220101|RMB"), row("300", "300", "", "", "")},
                {QStringLiteral("1403|USD"), row("1400", "200", "10", "", "")},
                {QStringLiteral("1601|RMB"), row("8000", "8000", "", "", "")},
                {QStringLiteral("2202|RMB"), row("-16400", "-16400", "", "", "")}};
    }

    // The voucher, unposted; its lines numbered from 1.
    void AddVoucher(const Voucher& v)
    {
        glref::TestVoucher t;
        t.doc = v.doc;
        t.period = v.period;
        t.date = v.date.isValid() ? v.date : PeriodFrom(v.period);
        t.status = v.status;
        t.approve = QLatin1String(v.status) == u"AC" ? 1 : 0;
        t.lines = v.lines;
        t.num = v.num.isEmpty() ? QString::number(v.doc % 1000) : v.num;
        t.numCa = v.word;
        glref::AddVoucher(m_db, t);
        if (v.word != kWordJi)
            m_db.Execute(QStringLiteral("UPDATE T0210100 SET NumDesc = '收' WHERE DocEntry = %1").arg(v.doc));
    }

    // A two-line voucher in local currency: debit one account, credit
    // another.
    void AddTransfer(int doc, int period, int debitAcct, int creditAcct, const char* amount, int word = kWordJi,
                     const QString& num = QString(), const char* status = "CG")
    {
        AddVoucher({doc, period, word, num, status,
                    {{debitAcct, "RMB", amount, "", amount, "", ""}, {creditAcct, "RMB", "", amount, "", amount, ""}}});
    }

    // The vouchers most book tests share (all unposted when added; doc =
    // period × 1000 + n):
    //   2026-02 (2): 记1 1001/100201 200; 记2 11220101/2202 500 (approved);
    //                记3 1001/2202 9 999 cancelled
    //   2026-03 (3): 记1 100202/2202 USD 50 = 350; 记2 1403/100202 USD 20
    //                = 140, 1 吨
    //   2026-05 (5): 记1 112202/2202 120
    //   2026-12 (12): 记1 1001/2202 1 000 (the year end)
    //   2027-01 (13): 记1~25 1001/100201 10 each, dated day n; 收3 1001/
    //                11220101 7 on day 3
    //   2027-02 (14): 记1 100201/2202 300; 记2 2202/11220102 50 (乙公司 ends
    //                on the credit side); 记3 1001/100201 1 cancelled
    //   2027-03 (15): 记1 2202/1001 1 000, 记2 1001/2202 1 000 (2202 moves
    //                and ends where it began)
    // PostAndClose(session, 12) then leaves 13 current with 2–12 closed;
    // Post(session, 13, 2027-01-10) posts 记1~10 and 收3.
    void SeedVouchers()
    {
        AddTransfer(2001, 2, 1001, 100201, "200");
        AddTransfer(2002, 2, 11220101, 2202, "500", kWordJi, QString(), "AC");
        AddTransfer(2003, 2, 1001, 2202, "9999", kWordJi, QString(), "CA");
        AddVoucher({3001, 3, kWordJi, QString(), "CG",
                    {{100202, "USD", "350", "", "50", "", ""}, {2202, "RMB", "", "350", "", "350", ""}}});
        AddVoucher({3002, 3, kWordJi, QString(), "CG",
                    {{1403, "USD", "140", "", "20", "", "1"}, {100202, "USD", "", "140", "", "20", ""}}});
        AddTransfer(5001, 5, 112202, 2202, "120");
        AddTransfer(12001, 12, 1001, 2202, "1000");
        for (int n = 1; n <= 25; ++n) {
            Voucher v{13000 + n, 13, kWordJi, QString::number(n), "CG",
                      {{1001, "RMB", "10", "", "10", "", ""}, {100201, "RMB", "", "10", "", "10", ""}}, QDate(2027, 1, n)};
            AddVoucher(v);
        }
        AddVoucher({13100, 13, kWordShou, QStringLiteral("3"), "CG",
                    {{1001, "RMB", "7", "", "7", "", ""}, {11220101, "RMB", "", "7", "", "7", ""}}, QDate(2027, 1, 3)});
        AddTransfer(14001, 14, 100201, 2202, "300", kWordJi, QStringLiteral("1"));
        AddTransfer(14002, 14, 2202, 11220102, "50", kWordJi, QStringLiteral("2"));
        AddTransfer(14003, 14, 1001, 100201, "1", kWordJi, QStringLiteral("3"), "CA");
        AddTransfer(15001, 15, 2202, 1001, "1000", kWordJi, QStringLiteral("1"));
        AddTransfer(15002, 15, 1001, 2202, "1000", kWordJi, QStringLiteral("2"));
    }

    QDate PeriodFrom(int period)
    {
        return m_db.Value(QStringLiteral("SELECT PostingFrom FROM T0102000 WHERE PeriodID = %1").arg(period)).ToDateTime().Date();
    }

    int Now() { return m_db.Value(QStringLiteral("SELECT GLNowPeriodID FROM T0100000 WHERE DefID = 1")).ToInt(); }

    // Posts the vouchers of the current period (up to a date when given)
    // through the posting run; the number posted.
    static int Post(platform::remote::ServerConnection& session, int period, const QDate& upTo = {})
    {
        return GLPostRun::Run(session, Request(period, upTo), QStringLiteral("RMB"));
    }

    // Closes the current period and each following one up to and including
    // throughPeriod through the close run (each close posts its period's
    // vouchers that are not cancelled); the new current period.
    int PostAndClose(platform::remote::ServerConnection& session, int throughPeriod)
    {
        int now = Now();
        while (now <= throughPeriod)
            now = GLCloseRun::Close(session, Request(now, {}));
        return now;
    }

    static GLPostRun::Request Request(int period, const QDate& upTo)
    {
        GLPostRun::Request r;
        r.period = period;
        r.upTo = upTo;
        r.userName = QStringLiteral("张三");
        r.periodChanged = QStringLiteral("会计当前期间已改变。");
        return r;
    }

    // ---- the reference

    // The lines a book counts: of vouchers not cancelled, posted (DueTag 1)
    // or, with unposted, also the unposted ones.
    QList<glref::Line> Lines(bool unposted)
    {
        QList<glref::Line> lines;
        const auto rows = m_db.Rows(QStringLiteral("SELECT H.PeriodID, L.ItAcctID, L.ItCur, L.ItDebit, L.ItCredit, L.ItDebitFC, "
                                                   "L.ItCreditFC, L.Qty FROM T0210120 L INNER JOIN T0210100 H ON H.DocEntry = "
                                                   "L.DocEntry WHERE ISNULL(H.DocStatus, '') <> 'CA'%1")
                                        .arg(unposted ? QString() : QStringLiteral(" AND H.DueTag = 1")));
        for (const QList<Variant>& r : rows) {
            glref::Line l;
            l.period = r[0].ToInt();
            l.key = QStringLiteral("%1|%2").arg(r[1].ToInt()).arg(r[2].ToString().trimmed());
            l.debit = glref::Dec(r[3]);
            l.credit = glref::Dec(r[4]);
            l.debitFC = glref::Dec(r[5]);
            l.creditFC = glref::Dec(r[6]);
            l.qty = glref::Dec(r[7]);
            lines.append(l);
        }
        return lines;
    }

    QList<glref::Period> Periods(int from, int to)
    {
        QList<glref::Period> out;
        for (const QList<Variant>& r :
             m_db.Rows(QStringLiteral("SELECT PeriodID, [No] FROM T0102000 WHERE PeriodID >= %1 AND PeriodID <= %2 ORDER BY "
                                      "PeriodID")
                           .arg(from)
                           .arg(to)))
            out.append({r[0].ToInt(), r[1].ToInt()});
        return out;
    }

    // Rows "period|acct|cur" for periods kStart..to, leaves and parents.
    Table Reference(int to, bool unposted)
    {
        return RollUp(glref::Roll(Opening(), Periods(kStart, to), Lines(unposted), false));
    }

    // The leaf rows plus one row per ancestor and currency, the sum of its
    // descendants' rows (same account type, level-code prefix).
    static Table RollUp(const Table& leaves)
    {
        Table out = leaves;
        for (auto it = leaves.cbegin(); it != leaves.cend(); ++it) {
            const QStringList k = it.key().split(u'|');
            const Account* leaf = Find(k[1].toInt());
            if (!leaf)
                continue;
            for (const Account& a : Chart())
                if (a.id != leaf->id && a.type == leaf->type &&
                    QLatin1String(leaf->levelCode).startsWith(QLatin1String(a.levelCode))) {
                    Row& r = out[QStringLiteral("%1|%2|%3").arg(k[0]).arg(a.id).arg(k[2])];
                    for (int i = 0; i < 18; ++i)
                        r[i] += it.value()[i];
                }
        }
        return out;
    }

    // The rows in all currencies together: key "period|acct|", local
    // amounts and quantities summed, foreign amounts left zero.
    static Table AllCurrencies(const Table& rows)
    {
        Table out;
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            const QStringList k = it.key().split(u'|');
            Row& r = out[k[0] + u'|' + k[1] + u'|'];
            for (int i = 0; i < 18; ++i)
                if (i % 3 != 2)
                    r[i] += it.value()[i];
        }
        return out;
    }

    static const Account* Find(int id)
    {
        for (const Account& a : Chart())
            if (a.id == id)
                return &a;
        return nullptr;
    }

    // The full name of an account: its ancestors' names and its own,
    // joined by "-".
    static QString FullName(const Account& account)
    {
        QStringList names;
        for (const Account& a : Chart())
            if (a.type == account.type && QLatin1String(account.levelCode).startsWith(QLatin1String(a.levelCode)))
                names << QString::fromUtf8(a.name);
        return names.join(u'-');
    }

private:
    AccountSetDb& m_db;
};

// The gtest base: a server on the parameter's backend, one session of
// Administrator on "demo", the ledger seeded (no vouchers).
class LedgerBookTest : public tallytest::AdminSetTest {
protected:
    void SetUp() override
    {
        AdminSetTest::SetUp();
        if (IsSkipped())
            return;
        book = std::make_unique<LedgerBook>(server->Set(QStringLiteral("demo")));
        book->SeedLedger();
    }

    AccountSetDb& Db() { return book->Db(); }

    // Two groups, each with a user: 7 "查账" (李四) with read access (2) to
    // objType, 8 "出纳" (王五) without any right.
    void AddReaders(int objType, const char* objName)
    {
        Db().Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (7, '查账')"));
        Db().Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (8, '出纳')"));
        Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo) "
                                    "VALUES (7, %1, ?, 2, '只读', %1)")
                         .arg(objType),
                     {Variant(QString::fromUtf8(objName))});
        server->AddUser(QStringLiteral("demo"), QStringLiteral("u-7"), QStringLiteral("李四"), Variant(), 0, 7);
        server->AddUser(QStringLiteral("demo"), QStringLiteral("u-8"), QStringLiteral("王五"), Variant(), 0, 8);
    }

    // For 李四, then 王五 (AddReaders): session := a new session of that
    // user, then body(whether the user has the read right).
    void AsEachReader(const std::function<void(bool reader)>& body)
    {
        for (const char* user : {"李四", "王五"}) {
            SCOPED_TRACE(user);
            session = server->Connect(tallytest::ConnectionKind::Local);
            ASSERT_EQ(server->Login(*session, QString::fromUtf8(user), QString(), QStringLiteral("demo")), 0);
            body(QString::fromUtf8(user) == u"李四");
        }
    }

    std::unique_ptr<LedgerBook> book;
};

// The same with SeedVouchers run (nothing posted yet).
class LedgerVouchersTest : public LedgerBookTest {
protected:
    void SetUp() override
    {
        LedgerBookTest::SetUp();
        if (!IsSkipped())
            book->SeedVouchers();
    }
};

} // namespace ledgertest
