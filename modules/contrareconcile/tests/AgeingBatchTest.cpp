// The ageing analysis batch (comegodays::Run) on SQLite and PostgreSQL: run
// through a BatchRunner on an in-process session of the test ledger
// (LedgerBookFixture.h: 2202 应付账款 a credit account, 11220101 a debit
// one, 1403 kept by warehouse) and read back through QX_FinGLComeGoDays in
// the form's order. Lines are dated relative to today, since ages count to
// the server's current date.

#include "modules/contrareconcile/FinGLComeGoDaysBatch.h"

#include "ledger/tests/LedgerBookFixture.h"
#include "ledger/tests/SessionRunner.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"

using namespace ledgertest;

namespace {

using Fields = QMap<QString, QString>;

Decimal Dec(const QString& s)
{
    return s.isEmpty() ? Decimal() : *Decimal::FromString(s);
}

class AgeingBatchTest : public LedgerBookTest {
protected:
    void SetUp() override
    {
        LedgerBookTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* sql : {
                 "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (7, 'S07', '甲供应商'), (8, 'S08', '乙供应商'), "
                 "(9, 'S''09', '丙供应商')",
                 "INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (20, 'C20', '甲客户')",
                 "INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (11, 'D11', '财务部'), (12, 'D12', '销售部')",
                 "INSERT INTO T0100025 (EmpID, EmpCode, EmpName, DeptID) VALUES (4, 'E04', '张三', 11)",
                 "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, 'F1', 'W1', '一号库'), (2, 'F2', 'W1', "
                 "'二厂一号库')",
                 "INSERT INTO T0100048 (Project, ProjCode, ProjTitle) VALUES (501, 'PJ01', '新厂房'), (502, 'PJ02', '旧厂房')",
             })
            Db().Execute(QString::fromUtf8(sql));
        // The administrators' right on 2043 (system data of the plug-in;
        // given here where a set lacks it).
        if (Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0010021 WHERE UserGroup = 0 AND ObjType = 2043")).ToInt() == 0)
            Db().Execute(QString::fromUtf8("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo) "
                                           "VALUES (0, 2043, '账龄分析表', 1, '全部权限', 2043)"));
        today = QDate::currentDate();
    }

    // One voucher of one line, dated `age` days before today (negative: in
    // the future), approved and unposted unless said otherwise.
    void Line(int acct, const QString& dims, int age, const char* debit, const char* credit, const char* cur = "RMB",
              const char* debitFC = nullptr, const char* creditFC = nullptr, const char* header = "'AC', 0, 1")
    {
        ++doc;
        const auto n = [](const char* t) { return t && *t ? QString::fromLatin1(t) : QStringLiteral("NULL"); };
        Db().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, PeriodID, DocDate, DocStatus, "
                                    "DueTag, ApproveTag, AutoTag, Maker) VALUES (%1, 1, '记', '%1', 13, '%2', %3, 'N', '张三')")
                         .arg(doc)
                         .arg(today.addDays(-age).toString(Qt::ISODate), QLatin1String(header)));
        Db().Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, "
                                    "ItDebitFC, ItCreditFC%1) VALUES (%2, 1, %3, '%4', 1, %5, %6, %7, %8%9)")
                         .arg(dims.isEmpty() ? QString() : u',' + dims.section(u'=', 0, 0))
                         .arg(doc)
                         .arg(acct)
                         .arg(QLatin1String(cur), n(debit), n(credit), n(debitFC ? debitFC : debit),
                              n(creditFC ? creditFC : credit),
                              dims.isEmpty() ? QString() : u',' + dims.section(u'=', 1)));
    }

    // An item opening at the GL start period: `amount` on the side `dc`.
    void Opening(int acct, const QString& dims, const char* dc, const char* amount, const char* cleared = nullptr)
    {
        Db().Execute(QStringLiteral("INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, %1, InitDC, InitBalance, "
                                    "InitBalanceFC, CheckValue, CheckValueFC) VALUES (%2, %3, 0, 'RMB', %4, '%5', %6, %6, "
                                    "%7, %7)")
                         .arg(dims.section(u'=', 0, 0))
                         .arg(kStart)
                         .arg(acct)
                         .arg(dims.section(u'=', 1), QLatin1String(dc), QLatin1String(amount),
                              cleared ? QLatin1String(cleared) : QLatin1String("NULL")));
    }

    // Suppliers on 2202 (credit account), four buckets 30;60;90;---.
    comegodays::Conditions Suppliers()
    {
        comegodays::Conditions c;
        c.itemType = QStringLiteral("S");
        c.beginPeriodID = kLastPeriod;
        c.currCode = QStringLiteral("ALLCUR");
        c.displayCurr = c.systemCurrency = QStringLiteral("RMB");
        c.acctCode = QStringLiteral("2202");
        c.acctType = 2;
        c.levelCode = QStringLiteral("2.01.");
        c.acctDC = QStringLiteral("C");
        c.glStartPeriodID = kStart;
        c.openingDate = today.addDays(-45);
        c.bounds = {30, 60, 90};
        c.count = 4;
        return c;
    }

    QList<Fields> Load(const comegodays::Conditions& c)
    {
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        comegodays::Run(runner, c);
        int recsOut = 0;
        Variant params, owner;
        const platform::DataPacket p =
            session->AS_GetRecords(QStringLiteral("QX_FinGLComeGoDays"), -1, recsOut, platform::grMetaData,
                                   QStringLiteral("WHERE 1 = 1 ORDER BY DC DESC, ItemCode"), params, owner);
        packet = p;
        QList<Fields> out;
        for (const platform::PacketRow& row : p.rows) {
            Fields f;
            for (int i = 0; i < p.fields.size(); ++i) {
                const Variant& v = row.Value(i);
                QString text = v.IsEmpty() || v.IsNull() ? QString() : v.ToString();
                while (text.endsWith(u' '))   // the ideographic blanks of the total rows stay
                    text.chop(1);
                f.insert(p.fields[i].name, text);
            }
            out.append(f);
        }
        return out;
    }

    static Fields Row(const QList<Fields>& rows, const QString& code, const QString& kind = {})
    {
        for (const Fields& r : rows)
            if (r.value(QStringLiteral("ItemCode")) == code && r.value(QStringLiteral("NULLStr")) == kind)
                return r;
        ADD_FAILURE() << "no row " << code.toStdString() << " " << kind.toStdString();
        return {};
    }

    // The balance and the buckets of a row, as decimals.
    static QList<Decimal> Buckets(const Fields& r, int count, const char* pair = "")
    {
        QList<Decimal> out{Dec(r.value(QStringLiteral("BalanceSUM") + QLatin1String(pair)))};
        for (int i = 1; i <= count; ++i)
            out << Dec(r.value(QStringLiteral("BalanceSUM%1%2").arg(QLatin1String(pair)).arg(i)));
        return out;
    }

    static QList<Decimal> Ds(std::initializer_list<const char*> values)
    {
        QList<Decimal> out;
        for (const char* v : values)
            out << D(v);
        return out;
    }

    // Every item row's buckets add up to its balance.
    static void ExpectBucketsAddUp(const QList<Fields>& rows, int count)
    {
        for (const Fields& r : rows) {
            const QList<Decimal> b = Buckets(r, count);
            Decimal sum;
            for (int i = 1; i <= count; ++i)
                sum += b[i];
            EXPECT_EQ(sum, b[0]) << r.value(QStringLiteral("ItemCode")).toStdString();
        }
    }

    QDate today;
    int doc = 90000;
    platform::DataPacket packet;
};

// Bounds inclusive, today and a future date in bucket 1, older than the
// last bound in the last bucket; the side told by ItDebit ≠ 0 (a red-ink
// debit ages as a debit); cleared parts and fully cleared lines; the credit
// account's credit balances positive on "D", a debit balance negative on
// "C"; totals per side; drafts never, approved unposted ones only with
// DueTag.
TEST_P(AgeingBatchTest, PutsEachOpenPartIntoItsBucket)
{
    const QString s7 = QStringLiteral("SupplierID=7"), s8 = QStringLiteral("SupplierID=8"),
                  s9 = QStringLiteral("SupplierID=9");
    Line(2202, s7, 30, "", "100");     // exactly D(1): bucket 1
    Line(2202, s7, 31, "", "200");     // bucket 2
    Line(2202, s7, -5, "", "7");       // the future: bucket 1
    Line(2202, s7, 0, "", "3");        // today: bucket 1
    Line(2202, s7, 60, "", "10");      // bucket 2
    Line(2202, s7, 61, "", "20");      // bucket 3
    Line(2202, s7, 90, "", "40");      // bucket 3
    Line(2202, s7, 91, "", "400");     // bucket 4
    Line(2202, s7, 500, "-40", "");    // red-ink debit: −40 debit, 40 more owed, bucket 4
    Line(2202, s8, 10, "", "100");
    Db().Execute(QStringLiteral("UPDATE T0210120 SET ItBalance = 30, ItBalanceFC = 30 WHERE DocEntry = %1").arg(doc));
    Line(2202, s8, 10, "", "55");
    Db().Execute(QStringLiteral("UPDATE T0210120 SET ItBalance = 55, ItBalanceFC = 55, ComeAndGoTag = 1 WHERE DocEntry = %1")
                     .arg(doc));
    Line(2202, s8, 10, "", "1000", "RMB", nullptr, nullptr, "'CG', 0, 0");   // a draft: never
    Line(2202, s9, 20, "50", "");     // S'09 owes us: the other side
    Line(2202, s9, 20, "", "5", "RMB", nullptr, nullptr, "'AC', 1, 1");     // posted
    Line(11220101, QStringLiteral("CustomerID=20"), 5, "999", "");         // another account
    Opening(2202, s8, "C", "500", "100");   // 400 open, aged from the opening date (45 days)

    comegodays::Conditions c = Suppliers();
    QList<Fields> rows = Load(c);
    ASSERT_EQ(rows.size(), 7);
    const Fields s07 = Row(rows, QStringLiteral("S07"));
    EXPECT_EQ(Buckets(s07, 4), Ds({"820", "110", "210", "60", "440"}));
    EXPECT_EQ(s07.value(QStringLiteral("DC")), u"D");
    EXPECT_EQ(s07.value(QStringLiteral("ItemName")), u"甲供应商");
    EXPECT_EQ(Dec(s07.value(QStringLiteral("CreditSUM"))), D("780"));
    EXPECT_EQ(Dec(s07.value(QStringLiteral("DebitSUM"))), D("-40"));
    const Fields s08 = Row(rows, QStringLiteral("S08"));
    EXPECT_EQ(Buckets(s08, 4), Ds({"470", "70", "400", "", ""}));
    EXPECT_EQ(Dec(s08.value(QStringLiteral("CreditSUM"))), D("600"));   // the opening counts as credit
    const Fields s09 = Row(rows, QStringLiteral("S'09"));
    EXPECT_EQ(s09.value(QStringLiteral("DC")), u"C");
    EXPECT_EQ(Buckets(s09, 4), Ds({"-45", "-45", "", "", ""}));
    EXPECT_EQ(rows[0].value(QStringLiteral("ItemCode")), u"S07");
    EXPECT_EQ(rows[1].value(QStringLiteral("ItemCode")), u"S08");
    const Fields total = Row(rows, QStringLiteral("S08-1"), QStringLiteral("1"));
    EXPECT_EQ(Buckets(total, 4), Ds({"1290", "180", "610", "60", "440"}));
    EXPECT_EQ(total.value(QStringLiteral("ItemName")), QString::fromUtf8("　　合　　计"));
    EXPECT_EQ(Buckets(Row(rows, QStringLiteral("S08-2"), QStringLiteral("2")), 4), Buckets(total, 4));
    EXPECT_EQ(Buckets(Row(rows, QStringLiteral("S'09-1"), QStringLiteral("3")), 4), Ds({"-45", "-45", "", "", ""}));
    EXPECT_EQ(rows[6].value(QStringLiteral("NULLStr")), u"4");
    ExpectBucketsAddUp(rows, 4);

    // Only posted vouchers: S'09 keeps its posted credit of 5 alone and
    // turns to the own side; openings count either way.
    c.dueTag = false;
    rows = Load(c);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(Buckets(Row(rows, QStringLiteral("S'09")), 4), Ds({"5", "5", "", "", ""}));
    EXPECT_EQ(Buckets(Row(rows, QStringLiteral("S08")), 4), Ds({"400", "", "400", "", ""}));

    // One bucket takes everything; a debit account keeps the signs.
    c = Suppliers();
    c.bounds.clear();
    c.count = 1;
    rows = Load(c);
    EXPECT_EQ(Buckets(Row(rows, QStringLiteral("S07")), 1), Ds({"820", "820"}));
    EXPECT_FALSE(rows[0].contains(QStringLiteral("BalanceSUM2")));
    c.acctDC = QStringLiteral("D");
    rows = Load(c);
    EXPECT_EQ(Row(rows, QStringLiteral("S07")).value(QStringLiteral("DC")), u"C");
    EXPECT_EQ(Buckets(Row(rows, QStringLiteral("S07")), 1), Ds({"-820", "-820"}));
}

// The item types' keys and names, the code ranges (one code, both codes
// inclusive, warehouses by plant " - " warehouse on both ends, a quoted
// code), employees per department, projects bounded by the end project.
TEST_P(AgeingBatchTest, KeysItemsByTypeAndRange)
{
    Line(2202, QStringLiteral("SupplierID=7"), 1, "", "10");
    Line(2202, QStringLiteral("SupplierID=8"), 1, "", "20");
    Line(2202, QStringLiteral("SupplierID=9"), 1, "", "30");
    Line(1403, QStringLiteral("FTCode, WHCode='F1', 'W1'"), 1, "70", "");
    Line(1403, QStringLiteral("FTCode, WHCode='F2', 'W1'"), 1, "80", "");
    Line(1001, QStringLiteral("DeptID, EmpID=11, 4"), 1, "5", "");
    Line(1001, QStringLiteral("DeptID, EmpID=12, 4"), 1, "6", "");
    Line(100201, QStringLiteral("Project='501'"), 1, "1", "");
    Line(100201, QStringLiteral("Project='502'"), 1, "2", "");

    struct Case {
        const char* type;
        const char* acct;
        int acctType;
        const char* levelCode;
        const char* dc;
        const char* begin;
        const char* end;
        QStringList codes;   // the item rows
    };
    const QList<Case> cases{
        {"S", "2202", 2, "2.01.", "C", "", "", {"S07", "S08", "S'09"}},
        {"S", "2202", 2, "2.01.", "C", "S08", "", {"S08"}},
        {"S", "2202", 2, "2.01.", "C", "", "S'09", {"S'09"}},
        {"S", "2202", 2, "2.01.", "C", "S0", "S08", {"S07", "S08"}},
        // A typed code that holds a placeholder's name stays as typed.
        {"S", "2202", 2, "2.01.", "C", "@CurrCode", "", {}},
        {"W", "1403", 1, "1.04.", "D", "", "", {"F1 - W1", "F2 - W1"}},
        {"W", "1403", 1, "1.04.", "D", "F2 - W1", "F2 - W1", {"F2 - W1"}},
        {"W", "1403", 1, "1.04.", "D", "F1 - W1", "F2 - W1", {"F1 - W1", "F2 - W1"}},
        {"E", "1001", 1, "1.01.", "D", "", "", {"E04", "E04"}},
        {"PJ", "100201", 1, "1.02.01.", "D", "PJ01", "PJ02", {"PJ01", "PJ02"}},
        {"PJ", "100201", 1, "1.02.01.", "D", "", "PJ02", {"PJ02"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2..%3").arg(QLatin1String(k.type), QLatin1String(k.begin), QLatin1String(k.end)).toStdString());
        comegodays::Conditions c = Suppliers();
        c.itemType = QLatin1String(k.type);
        c.acctCode = QLatin1String(k.acct);
        c.acctType = k.acctType;
        c.levelCode = QLatin1String(k.levelCode);
        c.acctDC = QLatin1String(k.dc);
        c.beginCode = QLatin1String(k.begin);
        c.endCode = QLatin1String(k.end);
        QStringList codes;
        for (const Fields& r : Load(c))
            if (r.value(QStringLiteral("NULLStr")).isEmpty())
                codes << r.value(QStringLiteral("ItemCode"));
        // The collation decides where a quote sorts; the set is compared.
        QStringList expected = k.codes;
        codes.sort();
        expected.sort();
        EXPECT_EQ(codes, expected);
    }
    comegodays::Conditions c = Suppliers();
    c.itemType = QStringLiteral("W");
    c.acctCode = QStringLiteral("1403");
    c.acctType = 1;
    c.levelCode = QStringLiteral("1.04.");
    c.acctDC = QStringLiteral("D");
    EXPECT_EQ(Row(Load(c), QStringLiteral("F2 - W1")).value(QStringLiteral("ItemName")), u"二厂一号库");
}

// A single foreign currency shows balances in that currency and keeps the
// debit and credit sums local; "ALLCUR" takes every currency.
TEST_P(AgeingBatchTest, ForeignCurrencyBalances)
{
    Line(2202, QStringLiteral("SupplierID=7"), 1, "", "70", "USD", nullptr, "10");
    Line(2202, QStringLiteral("SupplierID=7"), 1, "", "100");
    comegodays::Conditions c = Suppliers();
    c.currCode = c.displayCurr = QStringLiteral("USD");
    Fields s07 = Row(Load(c), QStringLiteral("S07"));
    EXPECT_EQ(Buckets(s07, 4), Ds({"10", "10", "", "", ""}));
    EXPECT_EQ(Dec(s07.value(QStringLiteral("CreditSUM"))), D("70"));
    EXPECT_EQ(s07.value(QStringLiteral("CurrCode")), u"USD");
    c = Suppliers();
    EXPECT_EQ(Buckets(Row(Load(c), QStringLiteral("S07")), 4), Ds({"170", "170", "", "", ""}));
}

// The form's share pass: each bucket as a share of the side's total, two
// decimals, exact; the balance 100; empty buckets stay empty.
TEST_P(AgeingBatchTest, SharesToTwoDecimals)
{
    Line(2202, QStringLiteral("SupplierID=7"), 1, "", "100");
    Line(2202, QStringLiteral("SupplierID=8"), 40, "", "100");
    Line(2202, QStringLiteral("SupplierID=9"), 70, "", "100");
    Load(Suppliers());
    platform::ClientDataSet data;
    data.SetData(packet);
    comegodays::ApplyShares(data, 4);
    ASSERT_TRUE(data.Locate(QStringLiteral("NULLStr"), Variant(QStringLiteral("2"))));
    EXPECT_TRUE(data.FieldByName(QStringLiteral("ItemCode")).IsNull());
    EXPECT_EQ(data.FieldByName(QStringLiteral("BalanceSUM")).AsFloat(), 100);
    EXPECT_EQ(data.FieldByName(QStringLiteral("BalanceSUM1")).AsFloat(), 33.33);
    EXPECT_EQ(data.FieldByName(QStringLiteral("BalanceSUM3")).AsFloat(), 33.33);
    EXPECT_TRUE(data.FieldByName(QStringLiteral("BalanceSUM4")).IsNull());
    EXPECT_TRUE(data.FieldByName(QStringLiteral("CreditSUM")).IsNull());
    ASSERT_TRUE(data.Locate(QStringLiteral("NULLStr"), Variant(QStringLiteral("1"))));
    EXPECT_TRUE(data.FieldByName(QStringLiteral("ItemCode")).IsNull());
    EXPECT_EQ(data.FieldByName(QStringLiteral("BalanceSUM")).AsFloat(), 300);
}

// The empty list before the first load opens; a failing batch raises the
// server's own text.
TEST_P(AgeingBatchTest, InitDataAndFailure)
{
    BookBatch::BatchRunner runner = SessionRunner(session.get());
    runner.Run(comegodays::InitDataText());
    int recsOut = 0;
    Variant params, owner;
    const platform::DataPacket p = session->AS_GetRecords(QStringLiteral("QX_FinGLComeGoDays"), -1, recsOut,
                                                          platform::grMetaData, QString(), params, owner);
    EXPECT_TRUE(p.rows.empty());
    QStringList names;
    for (const auto& f : p.fields)
        names << f.name;
    EXPECT_TRUE(names.contains(QStringLiteral("BalanceSUM4")));
    EXPECT_FALSE(names.contains(QStringLiteral("BalanceSUMFC")));
    ExpectTheServersText(session.get(), [&] {
        runner.Run(QStringLiteral("-- rights: 2043\nINSERT INTO #GLComeGoDaysNone (RowID) VALUES ('x')"));
    });
}

INSTANTIATE_TEST_SUITE_P(Backends, AgeingBatchTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& i) {
                             return i.param == Backend::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

} // namespace
