// The automatic transfer run on a shell logged in to the in-process server
// with the ledger of LedgerFixture and a chart with parents: the value
// table of every account and value type against a reference rebuilt in C++
// from the balance tables' rows and the voucher lines (roll-up over the
// descendants of the same type, credit-natured balances positive, split
// columns, with and without the unposted vouchers), the check-item values,
// and the run's vouchers, messages and definition marks, on SQLite and
// PostgreSQL.

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/periodclose/GLAutoPostBatches.h"
#include "ledger/GLPostRun.h"
#include "modules/periodclose/PeriodCloseDM.h"
#include "ledger/tests/LedgerFixture.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "ledger/GLBatchText.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/PluginFixture.h"

using namespace periodtest;
using platform::ClientDataSet;

namespace {

struct Account {
    int id;
    const char* code;
    int type;
    int levels;
    const char* levelCode;
    const char* dc;
    bool leaf;
};

// The chart: the fixture's accounts placed, the expense 5001 a parent of
// 5011 and 5012, 5012 the parent of 5013; 4001 lies under 4000, whose level
// code is 5001's in another account type, so 4001 never counts for 5001.
const Account kChart[] = {{1001, "1001", 1, 1, "1.01.", "D", true},         {1002, "1002", 1, 1, "1.02.", "D", true},
                          {2202, "2202", 2, 1, "2.01.", "C", true},         {5001, "5001", 5, 1, "5.01.", "D", false},
                          {5011, "500101", 5, 2, "5.01.01.", "D", true},    {5012, "500102", 5, 2, "5.01.02.", "D", false},
                          {5013, "50010201", 5, 3, "5.01.02.01.", "D", true}, {4000, "4000", 4, 1, "5.01.", "D", false},
                          {4001, "4001", 4, 2, "5.01.03.", "D", true},
                          {6001, "6001", 6, 1, "6.01.", "C", true}};

const char* const kTypes[] = {"C", "JC", "DC", "Y", "JY", "DY", "F", "JF", "DF", "FL", "JL", "DL"};

class AutoPost : public ShellLedgerTest {
protected:
    QList<int> Rights() const override { return {2051, 2054, 2101}; }

    void Seed() override
    {
        for (const Account& a : kChart) {
            const QString levelCode = QLatin1String(a.levelCode);
            const QString parent = levelCode.left(levelCode.lastIndexOf(u'.', levelCode.size() - 2) + 1);
            if (Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0102010 WHERE AcctID = %1").arg(a.id)).ToInt() == 0)
                Set().Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName) VALUES (%1, '%2', '科目%2')")
                                  .arg(a.id)
                                  .arg(QLatin1String(a.code)));
            Set().Execute(QStringLiteral("UPDATE T0102010 SET AcctType = %2, Levels = %3, LevelCode = '%4', PLevelCode = '%5', "
                                         "DC = '%6', IsNode = %7, FullName = AcctName WHERE AcctID = %1")
                              .arg(a.id)
                              .arg(a.type)
                              .arg(a.levels)
                              .arg(levelCode, parent, QLatin1String(a.dc))
                              .arg(a.leaf ? 1 : 0));
        }
        // Posted: expenses under 5001 (one with supplier 7, one with a
        // quantity), income, a foreign-currency receipt, cash paid out past
        // its balance (1001 ends on the credit side, 6001 on the debit side).
        Add({301, 2, QDate(2026, 2, 3), "AC", 1, "N", {{5011, "RMB", "100", "", "100", "", ""}, {1001, "RMB", "", "100", "", "100", ""}}});
        Add({302, 2, QDate(2026, 2, 4), "AC", 1, "N",
             {{5013, "RMB", "40", "", "40", "", "", 7}, {2202, "RMB", "", "40", "", "40", "", 7}}});
        Add({303, 2, QDate(2026, 2, 5), "AC", 1, "N", {{1002, "RMB", "300", "", "300", "", ""}, {6001, "RMB", "", "300", "", "300", ""}}});
        Add({304, 2, QDate(2026, 2, 6), "AC", 1, "N", {{4001, "RMB", "25", "", "25", "", ""}, {1002, "RMB", "", "25", "", "25", ""}}});
        Add({305, 2, QDate(2026, 2, 7), "AC", 1, "N", {{1002, "USD", "70", "", "10", "", ""}, {6001, "RMB", "", "70", "", "70", ""}}});
        Add({306, 2, QDate(2026, 2, 8), "AC", 1, "N", {{5013, "RMB", "30", "", "30", "", "3"}, {1001, "RMB", "", "30", "", "30", "3"}}});
        Add({307, 2, QDate(2026, 2, 9), "AC", 1, "N", {{6001, "RMB", "1000", "", "1000", "", ""}, {1001, "RMB", "", "1000", "", "1000", ""}}});
    }

    void SetUp() override
    {
        ShellLedgerTest::SetUp();
        if (IsSkipped())
            return;
        GLPostRun::Request post;
        post.period = 2;
        post.userName = tallytest::PluginFixture::User;
        post.periodChanged = QStringLiteral("changed");
        ASSERT_EQ(GLPostRun::Run(*QXDllExport::ShellConnection, post, QStringLiteral("RMB")), 7);
        // Unposted: one more expense under 5001 with supplier 8; a cancelled
        // voucher that never counts.
        Add({310, 2, QDate(2026, 2, 20), "CG", 0, "N", {{5011, "RMB", "7", "", "7", "", "", 8}, {2202, "RMB", "", "7", "", "7", "", 8}}});
        Add({311, 2, QDate(2026, 2, 21), "CA", 0, "N", {{5011, "RMB", "1000", "", "1000", "", ""}, {1001, "RMB", "", "1000", "", "1000", ""}}});
    }
    // The lines of the unposted, uncancelled vouchers of the period (as
    // glref::PostedLines reads the posted ones).
    QList<glref::Line> UnpostedLines(int period)
    {
        QList<glref::Line> out;
        const auto rows = Set().Rows(QStringLiteral("SELECT L.ItAcctID, L.ItCur, L.ItDebit, L.ItCredit, L.ItDebitFC, L.ItCreditFC, "
                                                    "L.Qty, %1 FROM T0210120 L INNER JOIN T0210100 H ON H.DocEntry = L.DocEntry "
                                                    "WHERE H.DueTag = 0 AND H.DocStatus <> 'CA' AND H.PeriodID = %2")
                                         .arg(glref::ItemColumns(QStringLiteral("L.")))
                                         .arg(period));
        for (const auto& r : rows) {
            glref::Line l;
            l.period = period;
            l.key = QStringLiteral("%1|%2").arg(r[0].ToInt()).arg(r[1].ToString().trimmed());
            for (int i = 0; i < 19; ++i) {
                const QString t = glref::ItemText(r[7 + i]);
                l.items += u'|' + t;
                l.hasItem = l.hasItem || !t.isEmpty();
            }
            l.debit = glref::Dec(r[2]);
            l.credit = glref::Dec(r[3]);
            l.debitFC = glref::Dec(r[4]);
            l.creditFC = glref::Dec(r[5]);
            l.qty = glref::Dec(r[6]);
            out.append(l);
        }
        return out;
    }

    // Rows of the period per key, from the posted lines and, with due, the
    // unposted ones of the period.
    Table Reference(bool due, bool items)
    {
        QList<glref::Line> lines = glref::PostedLines(Set());
        if (due)
            lines += UnpostedLines(2);
        return glref::Roll(Opening(items), Periods(start, 2), lines, items);
    }

    static bool InSubtree(const Account& up, const Account& a)
    {
        return a.id == up.id || (a.type == up.type && QLatin1String(a.levelCode).startsWith(QLatin1String(up.levelCode)));
    }

    // The value of a type from the summed row (debit-positive) of an account.
    static Decimal ValueOf(const char* type, const Row& r, bool creditNatured)
    {
        const auto own = [&](const Decimal& d) { return creditNatured ? -d : d; };
        const auto debitSide = [&](const Decimal& d) { return creditNatured ? d.Sign() > 0 : d.Sign() >= 0; };
        const QString t = QLatin1String(type);
        if (t == u"C") return own(r[1]);
        if (t == u"JC") return debitSide(r[1]) ? r[1] : Decimal();
        if (t == u"DC") return debitSide(r[1]) ? Decimal() : -r[1];
        if (t == u"JY") return debitSide(r[16]) ? r[16] : Decimal();
        if (t == u"DY") return debitSide(r[16]) ? Decimal() : -r[16];
        if (t == u"F") return own(r[4] - r[7]);
        if (t == u"JF") return r[4];
        if (t == u"DF") return r[7];
        if (t == u"FL") return own(r[10] - r[13]);
        if (t == u"JL") return r[10];
        if (t == u"DL") return r[13];
        return own(r[16]);
    }

    // Sum of the rows of period 2 of the accounts in up's subtree.
    static Row Summed(const Table& rows, const Account& up)
    {
        Row sum{};
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            const QStringList k = it.key().split(u'|');
            if (k[0] != u"2")
                continue;
            for (const Account& a : kChart)
                if (a.id == k[1].toInt() && InSubtree(up, a))
                    for (int i = 0; i < 18; ++i)
                        sum[i] += it.value()[i];
        }
        return sum;
    }

    // The value batches for `list` (ids), by default every account.
    void SendValues(bool due, QString list = {})
    {
        const QString p = QStringLiteral("2");
        const auto send = [](const QString& text, const QList<std::pair<QString, QString>>& params) {
            QXDllExport::ExecuteBatch(GLBatchText::ReplaceParam(text, params));
        };
        QStringList accounts;
        for (const Account& a : kChart)
            accounts << QString::number(a.id);
        if (list.isEmpty())
            list = accounts.join(QStringLiteral(", "));
        send(GLAutoPostBatches::ValueAccounts(), {{QStringLiteral("@Accounts"), list}});
        if (due)
            send(GLAutoPostBatches::Due(), {{QStringLiteral("@EndPeriod"), p}, {QStringLiteral("@DateWhere"), QString()}});
        send(GLAutoPostBatches::Value(), {{QStringLiteral("@CurrCode"), QStringLiteral("'RMB'")},
                                   {QStringLiteral("@DueTag"), due ? QStringLiteral("1") : QStringLiteral("0")},
                                   {QStringLiteral("@BeginPeriod"), p},
                                   {QStringLiteral("@EndPeriod"), p}});
    }

    // A definition: lines "D"/"C" with account, coefficient, constant, CE,
    // and terms (type, account, supplier).
    struct Term {
        const char* type;
        int acct;
        int supplier = 0;
        const char* sum = "+";
    };
    struct DefLine {
        const char* dc;
        int acct;
        const char* coefficient;
        const char* constant;   // "" none
        bool ce;
        QList<Term> terms;
    };
    void AddDefinition(const char* number, const char* desc, int numCa, const QList<DefLine>& lines)
    {
        Set().Execute(QStringLiteral("INSERT INTO T0211010 (DocNum, DocDesc, NumCa, NumDesc, SelectTag) VALUES ('%1', '%2', %3, "
                                     "'记', 1)")
                          .arg(QLatin1String(number), QString::fromUtf8(desc))
                          .arg(numCa));
        int it = 0;
        for (const DefLine& l : lines) {
            ++it;
            Set().Execute(QStringLiteral("INSERT INTO T0211011 (DocNum, DocIt, RowID, Explanation, AcctID, AcctCode, AcctName, DC, "
                                         "ValueDesc, Coefficient, [Const], ConstValue, CE) SELECT '%1', %2, %2, '%3', AcctID, "
                                         "AcctCode, AcctName, '%4', 'f', %5, %6, %7, %8 FROM T0102010 WHERE AcctID = %9")
                              .arg(QLatin1String(number))
                              .arg(it)
                              .arg(QString::fromUtf8(desc), QLatin1String(l.dc), QLatin1String(l.coefficient))
                              .arg(*l.constant ? 1 : 0)
                              .arg(*l.constant ? QLatin1String(l.constant) : QStringLiteral("NULL"))
                              .arg(l.ce ? 1 : 0)
                              .arg(l.acct));
            int id = 0;
            for (const Term& t : l.terms) {
                ++id;
                Set().Execute(QStringLiteral("INSERT INTO T0211012 (DocNum, DocIt, IDNum, RowID, SumType, AcctValueType, AcctID, "
                                             "AcctCode, AcctName, SupplierID, SuppCode, ItemDesc, Coefficient) SELECT '%1', %2, %3, "
                                             "%3, '%4', '%5', AcctID, AcctCode, AcctName, %6, %7, %8, 1 FROM T0102010 WHERE "
                                             "AcctID = %9")
                                  .arg(QLatin1String(number))
                                  .arg(it)
                                  .arg(id)
                                  .arg(QLatin1String(t.sum), QLatin1String(t.type))
                                  .arg(t.supplier ? QString::number(t.supplier) : QStringLiteral("NULL"),
                                       t.supplier ? QStringLiteral("'S%1'").arg(t.supplier) : QStringLiteral("NULL"),
                                       t.supplier ? QStringLiteral("'供应商:S%1'").arg(t.supplier) : QStringLiteral("NULL"))
                                  .arg(t.acct));
            }
        }
    }

    // The run as the list form starts it: the period's parameter record and
    // the list of definitions.
    bool Run(bool due)
    {
        if (!module)
            module = std::make_unique<TPeriodCloseDM>();
        ClientDataSet& p = *module->cdsIF;
        p.Close();
        p.ClearFields();
        p.GetFieldDefs().Clear();
        p.GetFieldDefs().Add(QStringLiteral("PeriodID"), platform::FieldType::Integer);
        p.GetFieldDefs().Add(QStringLiteral("DocPeriodID"), platform::FieldType::Integer);
        p.GetFieldDefs().Add(QStringLiteral("DocDate"), platform::FieldType::DateTime);
        p.GetFieldDefs().Add(QStringLiteral("TaxDateTo"), platform::FieldType::DateTime);
        p.GetFieldDefs().Add(QStringLiteral("ValueDateTo"), platform::FieldType::DateTime);
        p.GetFieldDefs().Add(QStringLiteral("DueTag"), platform::FieldType::Boolean);
        p.GetFieldDefs().Add(QStringLiteral("Explanation"), platform::FieldType::String, 128);
        p.GetFieldDefs().Add(QStringLiteral("NumCa"), platform::FieldType::Integer);
        p.CreateDataSet();
        p.Append();
        const platform::Variant date(platform::DateTime::FromDate(QDate(2026, 2, 28)));
        p.FieldByName(QStringLiteral("PeriodID")).SetValue(platform::Variant(2));
        p.FieldByName(QStringLiteral("DocPeriodID")).SetValue(platform::Variant(2));
        for (const char* f : {"DocDate", "TaxDateTo", "ValueDateTo"})
            p.FieldByName(QLatin1String(f)).SetValue(date);
        p.FieldByName(QStringLiteral("DueTag")).SetValue(platform::Variant(due));
        p.Post();
        ClientDataSet& list = *module->cdsAutoPost;
        list.Close();
        list.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY DocNum"));
        list.Open();
        return module->RunAutoTransfers();
    }

    // "acct:D amount" / "acct:C amount" lines of a voucher in DocIt order.
    std::string VoucherLines(int docEntry)
    {
        QStringList out;
        for (const auto& r : Set().Rows(QStringLiteral("SELECT ItAcctID, ItDebit, ItCredit FROM T0210120 WHERE DocEntry = %1 "
                                                       "ORDER BY DocIt")
                                            .arg(docEntry))) {
            const Decimal debit = glref::Dec(r[1]);
            out << QStringLiteral("%1:%2 %3")
                       .arg(r[0].ToInt())
                       .arg(debit.IsZero() ? QStringLiteral("C") : QStringLiteral("D"))
                       .arg((debit.IsZero() ? glref::Dec(r[2]) : debit).ToString());
        }
        return out.join(QStringLiteral(", ")).toStdString();
    }

    int Vouchers() { return Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210100")).ToInt(); }

    std::unique_ptr<TPeriodCloseDM> module;
};

TEST_P(AutoPost, ValuesOfEveryAccountAndTypeEqualTheReference)
{
    for (const bool due : {false, true}) {
        SCOPED_TRACE(due ? "with unposted vouchers" : "posted only");
        SendValues(due);
        const Table rows = Reference(due, false);
        ClientDataSet values;
        values.SetRemoteServer(QXDllExport::ShellConnection);
        values.SetProviderName(QStringLiteral("QX_FINAutoPostForValue"));
        values.Open();
        for (const Account& a : kChart) {
            ASSERT_TRUE(values.Locate(QStringLiteral("AcctID"), platform::Variant(a.id))) << a.id;
            const Row sum = Summed(rows, a);
            const bool credit = QLatin1String(a.dc) == u"C";
            for (const char* type : kTypes)
                EXPECT_EQ(PartLineRules::Value(values, GLAutoPostBatches::ValueColumn(QLatin1String(type)).toLatin1().constData()).ToString(),
                          ValueOf(type, sum, credit).ToString())
                    << a.code << " " << type;
            EXPECT_EQ(values.FieldByName(QStringLiteral("DC")).AsString(), QLatin1String(a.dc)) << a.code;
        }
        // The cases by name: the parent takes both subtrees (not 4001), the
        // credit-natured payables are positive, the cash overdrawn lies on
        // the credit side, the unposted voucher counts only with due.
        const auto y = [&](int acct, const char* column) {
            values.Locate(QStringLiteral("AcctID"), platform::Variant(acct));
            return PartLineRules::Value(values, column).ToString();
        };
        EXPECT_EQ(y(5001, "Balance"), due ? QStringLiteral("177") : QStringLiteral("170"));
        EXPECT_EQ(y(2202, "Balance"), due ? QStringLiteral("547") : QStringLiteral("540"));
        EXPECT_EQ(y(1001, "Balance"), QStringLiteral("-630"));
        EXPECT_EQ(y(1001, "BalanceCredit"), QStringLiteral("630"));
        EXPECT_EQ(y(1001, "BalanceDebit"), QStringLiteral("0"));
        EXPECT_EQ(y(6001, "BalanceDebit"), QStringLiteral("630"));
        EXPECT_EQ(y(1002, "BalanceFC"), QStringLiteral("285"));
        EXPECT_EQ(y(5013, "BalancePrice"), QStringLiteral("23.333333"));
        EXPECT_EQ(y(4000, "Balance"), QStringLiteral("25"));
        EXPECT_EQ(values.RecordCount(), int(std::size(kChart)));
    }
    // The next definition of the session reads its own accounts alone: a
    // repeated id once, an id of no account not at all, nothing left of
    // the run before (the working tables are kept by the session).
    SendValues(false, QStringLiteral("5001, 5001, 99999"));
    ClientDataSet values;
    values.SetRemoteServer(QXDllExport::ShellConnection);
    values.SetProviderName(QStringLiteral("QX_FINAutoPostForValue"));
    values.Open();
    ASSERT_EQ(values.RecordCount(), 1);
    EXPECT_EQ(values.FieldByName(QStringLiteral("AcctID")).AsInteger(), 5001);
    EXPECT_EQ(PartLineRules::Value(values, "Balance").ToString(), QStringLiteral("170"));
}

TEST_P(AutoPost, RunMakesOneDraftPerDefinitionFromTheFormulas)
{
    // 2 × 100 + 10 = 210 against the balancing line; a parent's roll-up, a
    // credit-natured Y and a check-item term; a definition whose lines are
    // all zero and one with a single non-zero line make no voucher.
    AddDefinition("01", "费用结转", 1,
                  {{"D", 5011, "2", "10", false, {{"JF", 5011}}}, {"C", 1001, "1", "", true, {}}});
    AddDefinition("02", "汇总", 1,
                  {{"D", 5011, "1", "", false, {{"Y", 5001}}},
                   {"D", 5013, "1", "", false, {{"Y", 5001, 7}, {"Y", 5001, 8, "-"}}},
                   {"C", 2202, "1", "", false, {{"Y", 2202}}}});
    AddDefinition("03", "全零", 1, {{"D", 5011, "1", "", false, {{"C", 4001}}}, {"C", 1001, "1", "", true, {}}});
    AddDefinition("04", "单行", 1, {{"D", 5011, "1", "", false, {{"JF", 5011}}}, {"C", 1001, "1", "", false, {{"C", 4001}}}});
    const int before = Vouchers();
    Messages m;
    EXPECT_TRUE(Run(false));
    ASSERT_EQ(Vouchers(), before + 2);
    const auto made = Set().Rows(QStringLiteral("SELECT DocEntry, DocNum, DocStatus, StatusDesc, PeriodID, ObjType, DocDebit, "
                                                "DocCredit, JrnlMemo FROM T0210100 WHERE DocEntry > 311 ORDER BY DocEntry"));
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(VoucherLines(made[0][0].ToInt()), "5011:D 210, 1001:C 210");
    EXPECT_EQ(made[0][2].ToString() + made[0][3].ToString(), QStringLiteral("CG草稿"));
    EXPECT_EQ(made[0][4].ToInt(), 2);
    EXPECT_EQ(made[0][5].ToInt(), 2101);
    EXPECT_EQ(glref::Dec(made[0][6]).ToString(), QStringLiteral("210"));
    EXPECT_EQ(made[0][8].ToString(), QStringLiteral("费用结转"));
    // Saved unbalanced, as a draft: 170 + 40 against 540.
    EXPECT_EQ(VoucherLines(made[1][0].ToInt()), "5011:D 170, 5013:D 40, 2202:C 540");
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("information:期末 “费用结转”自动转账完成，产生凭证字号为：记 - ") +
                                   made[0][1].ToString() + QStringLiteral("\n期末 “汇总”自动转账完成，产生凭证字号为：记 - ") +
                                   made[1][1].ToString() + u'\n'});
    const auto marks = Set().Rows(QStringLiteral("SELECT DocNum, LastDate, SelectTag FROM T0211010 ORDER BY DocNum"));
    ASSERT_EQ(marks.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(marks[i][1].IsNull() || marks[i][1].IsEmpty(), i >= 2) << i;
        EXPECT_FALSE(marks[i][2].ToBool()) << i;
    }
    EXPECT_EQ(marks[0][1].ToDateTime().Date(), QDate(2026, 2, 28));

    // With the unposted vouchers the check-item term of supplier 8 counts:
    // 170 + 7, 40 − 7, 540 + 7 (the drafts just made are unposted vouchers
    // of the period too: they go first).
    Set().Execute(QStringLiteral("DELETE FROM T0210120 WHERE DocEntry > 311"));
    Set().Execute(QStringLiteral("DELETE FROM T0210100 WHERE DocEntry > 311"));
    Set().Execute(QStringLiteral("UPDATE T0211010 SET SelectTag = 1 WHERE DocNum = '02'"));
    m.texts.clear();
    EXPECT_TRUE(Run(true));
    const int last = Set().Value(QStringLiteral("SELECT MAX(DocEntry) FROM T0210100")).ToInt();
    EXPECT_EQ(VoucherLines(last), "5011:D 177, 5013:D 33, 2202:C 547");
}

TEST_P(AutoPost, NothingToTransferAndAFailureLeaveEverything)
{
    AddDefinition("03", "全零", 1, {{"D", 5011, "1", "", false, {{"C", 4001}}}, {"C", 1001, "1", "", true, {}}});
    const int before = Vouchers();
    Messages m;
    EXPECT_FALSE(Run(false));
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("information:期末自动转账完成，没有需要产生凭证的自动转账记录。")});
    EXPECT_EQ(Vouchers(), before);

    // The second definition's voucher word has no numbering: the first
    // definition's voucher and every mark are rolled back.
    Set().Execute(QStringLiteral("DELETE FROM T0211010"));
    AddDefinition("01", "费用结转", 1, {{"D", 5011, "2", "10", false, {{"JF", 5011}}}, {"C", 1001, "1", "", true, {}}});
    AddDefinition("02", "坏凭证字", 987, {{"D", 5011, "2", "10", false, {{"JF", 5011}}}, {"C", 1001, "1", "", true, {}}});
    m.texts.clear();
    EXPECT_FALSE(Run(false));
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], QStringLiteral("error:没有对象类型为2101序号为987的定义"));
    EXPECT_EQ(Vouchers(), before);
    for (const auto& r : Set().Rows(QStringLiteral("SELECT LastDate, SelectTag FROM T0211010"))) {
        EXPECT_TRUE(r[0].IsNull() || r[0].IsEmpty());
        EXPECT_TRUE(r[1].ToBool());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, AutoPost, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
