// The check-item balance batches on the item ledger of ItemLedgerSeed.h, on
// SQLite and PostgreSQL: the first batch through a BatchRunner on an
// in-process session, read back through QX_FINGLItemBalance. Every row
// against a reference computed in C++ from the seed's openings and lines
// (exact decimals), in the three layouts; the sums the table promises
// (each row's closing, each collecting row over its group, the total over
// the rows shown, the items of an account over its account balance); the
// filters with and without details; the ranking of value sorts; a range
// over a year end (year sums of the end year, from the lines and from the
// posted balances alike); prices.

#include "ledger/tests/GLItemConditions.h"
#include "ledger/GLItemBalanceBatches.h"
#include "ledger/tests/ItemLedgerSeed.h"
#include "ledger/tests/SessionRunner.h"

#include "platform/data/DataPacket.h"

#include <functional>

using namespace ledgertest;

namespace {

using GLItemBalanceBatches::Book;
using Fields = QMap<QString, QString>;

Decimal Dec(const QString& s) { return s.isEmpty() ? Decimal() : *Decimal::FromString(s); }

// A signed amount of a result row: the absolute value with its direction.
Decimal Signed(const Fields& r, const char* amount, const char* dc)
{
    const Decimal v = Dec(r.value(QLatin1String(amount)));
    return r.value(QLatin1String(dc)) == u"C" ? -v : v;
}

// The figures the tests compare: opening, debit, credit, year debit, year
// credit, closing (signed), in local amounts, foreign amounts or
// quantities.
struct Figures {
    Decimal v[6];
    bool operator==(const Figures& o) const
    {
        for (int i = 0; i < 6; ++i)
            if (v[i] != o.v[i])
                return false;
        return true;
    }
    Figures& operator+=(const Figures& o)
    {
        for (int i = 0; i < 6; ++i)
            v[i] += o.v[i];
        return *this;
    }
};

std::ostream& operator<<(std::ostream& os, const Figures& f)
{
    for (const Decimal& d : f.v)
        os << d.ToString().toStdString() << ' ';
    return os;
}

// kind 0 local, 1 foreign, 2 quantity.
Figures Of(const Fields& r, int kind = 0)
{
    static const char* const names[3][6] = {
        {"InitBalance", "Debit", "Credit", "YearDebit", "YearCredit", "Balance"},
        {"InitBalanceFC", "DebitFC", "CreditFC", "YearDebitFC", "YearCreditFC", "BalanceFC"},
        {"InitBalanceQty", "DebitQty", "CreditQty", "YearDebitQty", "YearCreditQty", "BalanceQty"}};
    Figures f;
    f.v[0] = Signed(r, names[kind][0], "InitDC");
    for (int i = 1; i < 5; ++i)
        f.v[i] = Dec(r.value(QLatin1String(names[kind][i])));
    f.v[5] = Signed(r, names[kind][5], "DC");
    return f;
}

// The reference of one range: per key (of the account and the check-item
// columns; "" leaves a row out) the opening at `from`, the movement of
// from..to, the year sums of to's fiscal year up to to, the closing; in
// local amounts (cur "" = every currency), or foreign amounts and
// quantities of one currency. Lines of cancelled vouchers never count;
// unposted ones only with `unposted`.
using KeyOf = std::function<QString(int acct, const Dims&)>;

struct Reference {
    QMap<QString, Figures> rows[3];
};

Reference Expected(const KeyOf& key, int from, int to, const QString& cur, bool unposted, const QList<ItemVoucher>& vouchers,
                   const QSet<int>& posted = {})
{
    Reference out;
    const int yearFirst = to <= 12 ? 1 : 13;
    for (const ItemOpening& o : itemseed::Openings()) {
        const QString k = key(o.acct, o.dims);
        if (k.isEmpty() || (!cur.isEmpty() && cur != QLatin1String(o.cur)))
            continue;
        const Decimal v[3] = {D(o.local), D(o.foreign), D(o.qty)};
        for (int i = 0; i < 3; ++i) {
            Figures& f = out.rows[i][k];
            f.v[0] += v[i];
            f.v[5] += v[i];
            if (i < 2 && yearFirst == 1) {
                f.v[3] += D(o.yearDebit);
                f.v[4] += D(o.yearCredit);
            }
        }
    }
    for (const ItemVoucher& v : vouchers) {
        if (QLatin1String(v.status) == u"CA" || v.period > to || (!unposted && !posted.contains(v.doc)))
            continue;
        for (const ItemLine& l : v.lines) {
            const QString k = key(l.acct, l.dims);
            if (k.isEmpty() || (!cur.isEmpty() && cur != QLatin1String(l.cur)))
                continue;
            const bool debit = *l.debit != 0;
            const Decimal amount[3] = {D(debit ? l.debit : l.credit), D(debit ? l.debitFC : l.creditFC), D(l.qty)};
            for (int i = 0; i < 3; ++i) {
                Figures& f = out.rows[i][k];
                const Decimal s = debit ? amount[i] : -amount[i];
                f.v[5] += s;
                if (v.period < from)
                    f.v[0] += s;
                else
                    f.v[debit ? 1 : 2] += amount[i];
                if (v.period >= yearFirst)
                    f.v[debit ? 3 : 4] += amount[i];
            }
        }
    }
    // Rows without movement and closing are not shown.
    for (auto it = out.rows[0].begin(); it != out.rows[0].end();) {
        const Figures& f = it.value();
        if (f.v[1].IsZero() && f.v[2].IsZero() && f.v[5].IsZero()) {
            for (int i = 1; i < 3; ++i)
                out.rows[i].remove(it.key());
            it = out.rows[0].erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

QString Id(int v) { return v ? QString::number(v) : QString(); }
QString Text(const char* t) { return QString::fromUtf8(t); }

// Extra seed of the ranking and price tests: suppliers 10 and 11, and in
// period 3 a supplier 9 that moves and ends at zero, suppliers 10 and 11
// on the debit side, and three more tons into the second plant's W1.
QList<ItemVoucher> ExtraVouchers()
{
    const Dims none{};
    return {
        itemseed::Transfer(3701, 3, "CG", 2202, {.supplier = 9}, 1001, none, "100"),
        itemseed::Transfer(3702, 3, "CG", 1001, none, 2202, {.supplier = 9}, "100"),
        itemseed::Transfer(3703, 3, "CG", 2202, {.supplier = 10}, 1001, none, "250"),
        itemseed::Transfer(3704, 3, "CG", 2202, {.supplier = 11}, 1001, none, "900"),
        {3705, 3, "CG",
         {{1403, "USD", "100", "", "14", "", "3", {.ft = "F2", .wh = "W1"}}, {100202, "USD", "", "100", "", "14", "", {}}}},
    };
}

// The options of one load.
struct Options {
    bool groupByRow = false, hideDetail = false, beingTag = false, beingBalanceTag = false, isNotDebit = false,
         isNotCredit = false, dueTag = true;
    const char* cur = "ALLCUR";
    Book book = Book::BalanceTable;
};

class GLItemBalanceBatchesTest : public LedgerBookTest {
protected:
    void SetUp() override
    {
        LedgerBookTest::SetUp();
        if (IsSkipped())
            return;
        SeedItems(*book);
        // The administrators' right on the table (its rights row may come
        // with the form's data).
        Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo) "
                                    "SELECT 0, 2076, '核算项余额表', 1, '全部权限', 2076 WHERE NOT EXISTS (SELECT 1 FROM "
                                    "T0010021 WHERE UserGroup = 0 AND ObjType = 2076)"));
        session = Session();
        vouchers = itemseed::Vouchers();
    }

    void SeedExtra()
    {
        Db().Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (10, 'S10', '丁供应商'), "
                                    "(11, 'S11', '戊供应商')"));
        for (const ItemVoucher& v : ExtraVouchers()) {
            glref::TestVoucher t;
            t.doc = v.doc;
            t.period = v.period;
            t.date = book->PeriodFrom(v.period);
            t.status = v.status;
            t.num = QString::number(v.doc % 100);
            for (const ItemLine& l : v.lines)
                t.lines.append({l.acct, l.cur, l.debit, l.credit, l.debitFC, l.creditFC, l.qty});
            glref::AddVoucher(Db(), t);
            int it = 0;
            for (const ItemLine& l : v.lines)
                Db().Execute(QStringLiteral("UPDATE T0210120 SET SupplierID = %1, FTCode = %2, WHCode = %3 WHERE DocEntry = "
                                            "%4 AND DocIt = %5")
                                 .arg(itemseed::Int(l.dims.supplier), itemseed::Lit(l.dims.ft), itemseed::Lit(l.dims.wh))
                                 .arg(v.doc)
                                 .arg(++it));
            vouchers.append(v);
        }
    }

    GLItemBalanceBatches::Conditions Where(int from, int to, const Options& o)
    {
        GLItemBalanceBatches::Conditions c;
        c.periods.begin = from;
        c.periods.end = to;
        c.periods.glNow = book->Now();
        c.periods.glNowYear = c.periods.glNow <= 12 ? 2026 : 2027;
        c.periods.glStart = kStart;
        c.periods.beginYear = from <= 12 ? 2026 : 2027;
        c.periods.yearBegin = c.periods.beginYear == 2026 ? kStart : 13;
        c.flags.dueTag = o.dueTag;
        c.flags.collectTag = o.groupByRow || o.hideDetail;
        c.flags.hideDetailTag = o.hideDetail;
        c.flags.beingTag = o.beingTag;
        c.flags.beingBalanceTag = o.beingBalanceTag;
        c.flags.isNotDebit = o.isNotDebit;
        c.flags.isNotCredit = o.isNotCredit;
        c.currCode = QLatin1String(o.cur);
        c.systemCurrency = QStringLiteral("RMB");
        return c;
    }

    // One load: the balance table's RunBatch, or the detailed ledger's
    // first batch; then the ranking of secondSort; read in order.
    QList<Fields> Load(glitemtest::Conditions& record, int from, int to, const Options& o = {},
                       const QString& order = QStringLiteral("IndexNo DESC, ItemKey, ItemID, AcctID, DataType DESC"),
                       const QString& secondSort = {})
    {
        record.Set({{"CurrCode", QLatin1String(o.cur)}, {"HideDetail", o.hideDetail ? QStringLiteral("1") : QStringLiteral("0")}});
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        const GLItemBalanceBatches::Conditions c = Where(from, to, o);
        if (o.book == Book::BalanceTable) {
            GLItemBalanceBatches::RunBatch(runner, record.Record(), c);
        } else {
            runner.Run(GLItemBalanceBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
            runner.Run(GLItemBalanceBatches::FirstBatch(record.Record(), c, o.book));
        }
        if (const QString rank = GLItemBalanceBatches::RankText(record.Record(), secondSort); !rank.isEmpty())
            runner.Run(rank);
        return Read(order + (secondSort.isEmpty() ? QString() : QStringLiteral(", ") + secondSort));
    }

    QList<Fields> Read(const QString& order)
    {
        int recsOut = 0;
        Variant params, owner;
        const platform::DataPacket p =
            session->AS_GetRecords(QStringLiteral("QX_FINGLItemBalance"), -1, recsOut, platform::grMetaData,
                                   QStringLiteral("WHERE 1 = 1 ORDER BY ") + order, params, owner);
        QList<Fields> out;
        for (const platform::PacketRow& row : p.rows) {
            Fields f;
            for (int i = 0; i < p.fields.size(); ++i) {
                const Variant& v = row.Value(i);
                f.insert(p.fields[i].name, v.IsEmpty() || v.IsNull() ? QString() : v.ToString().trimmed());
            }
            out.append(f);
        }
        return out;
    }

    // The rows of one data type keyed by keyOf(row).
    static QMap<QString, Fields> ByKey(const QList<Fields>& rows, int dataType, const std::function<QString(const Fields&)>& keyOf)
    {
        QMap<QString, Fields> out;
        for (const Fields& r : rows)
            if (r.value(QStringLiteral("DataType")).toInt() == dataType) {
                const QString k = keyOf(r);
                EXPECT_FALSE(out.contains(k)) << "key twice: " << k.toStdString();
                out.insert(k, r);
            }
        return out;
    }

    // Rows of a data type against the reference (local amounts, and the
    // foreign amounts and quantities when kinds says so).
    static void ExpectRows(const QMap<QString, Fields>& rows, const Reference& ref, int kinds = 1)
    {
        EXPECT_EQ(rows.keys(), ref.rows[0].keys());
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            for (int kind = 0; kind < kinds; ++kind)
                EXPECT_EQ(Of(it.value(), kind), ref.rows[kind].value(it.key()))
                    << it.key().toStdString() << " kind " << kind;
    }

    // What every result promises: closing = opening + debit - credit on
    // each row; a collecting row is the sum of its group rows (by
    // collectKey) when details are shown; the total (last) is the sum of
    // the rows shown (the group rows, or the collecting rows alone).
    static void ExpectSums(const QList<Fields>& rows, const QString& collectKey)
    {
        if (rows.isEmpty())
            return;
        Figures details, collected;
        QMap<QString, Figures> groups;
        bool anyDetail = false;
        for (const Fields& r : rows) {
            const Figures f = Of(r);
            EXPECT_EQ(f.v[5], f.v[0] + f.v[1] - f.v[2]) << r.value(QStringLiteral("RowID")).toStdString();
            const int type = r.value(QStringLiteral("DataType")).toInt();
            if (type == 0) {
                anyDetail = true;
                details += f;
                groups[r.value(collectKey)] += f;
            } else if (type == 1) {
                collected += f;
            }
        }
        const Fields& total = rows.last();
        ASSERT_EQ(total.value(QStringLiteral("DataType")), u"-10");
        EXPECT_EQ(total.value(QStringLiteral("IndexNo")), u"-1");
        EXPECT_EQ(Of(total), anyDetail ? details : collected);
        if (!anyDetail)
            return;
        for (const Fields& r : rows) {
            if (r.value(QStringLiteral("DataType")) == u"1") {
                EXPECT_EQ(Of(r), groups.value(r.value(collectKey))) << r.value(collectKey).toStdString();
            }
        }
    }

    QList<ItemVoucher> vouchers;
};

QString Field(const Fields& r, const char* name) { return r.value(QLatin1String(name)); }

// Suppliers (keyed by id) with their accounts: group rows per supplier and
// account, a collecting row per supplier; names from the master table;
// the suppliers of 2202, whose every line carries one, add up to the
// account's balance.
TEST_P(GLItemBalanceBatchesTest, AccountsWithinItem)
{
    glitemtest::Conditions where;
    where.Types(QStringLiteral("S"), QStringLiteral("A"));
    const QList<Fields> rows = Load(where, 2, 5, {.groupByRow = true});
    ExpectSums(rows, QStringLiteral("ItemID"));
    ExpectRows(ByKey(rows, 0, [](const Fields& r) { return Field(r, "ItemID") + u'|' + Field(r, "AcctID"); }),
               Expected([](int acct, const Dims& d) { return d.supplier ? Id(d.supplier) + u'|' + Id(acct) : QString(); },
                        2, 5, {}, true, vouchers));
    const QMap<QString, Fields> items = ByKey(rows, 1, [](const Fields& r) { return Field(r, "ItemID"); });
    ExpectRows(items, Expected([](int, const Dims& d) { return Id(d.supplier); }, 2, 5, {}, true, vouchers));
    EXPECT_EQ(Field(items.value(QStringLiteral("7")), "ItemCode"), u"S07");
    EXPECT_EQ(Field(items.value(QStringLiteral("8")), "ItemName"), u"乙供应商");
    EXPECT_EQ(Field(items.value(QStringLiteral("7")), "DC"), u"C");

    // 2202 from the account books' own reference (T0211007 openings and
    // every line of the account).
    const glref::Table account = LedgerBook::AllCurrencies(book->Reference(5, true));
    Figures sum;
    for (const Fields& r : items)
        sum += Of(r);
    const glref::Row& begin = account.value(QStringLiteral("2|2202|"));
    const glref::Row& end = account.value(QStringLiteral("5|2202|"));
    Decimal debit, credit;
    for (int p = 2; p <= 5; ++p) {
        debit += account.value(QStringLiteral("%1|2202|").arg(p))[4];
        credit += account.value(QStringLiteral("%1|2202|").arg(p))[7];
    }
    EXPECT_EQ(sum.v[0], begin[1]);
    EXPECT_EQ(sum.v[1], debit);
    EXPECT_EQ(sum.v[2], credit);
    EXPECT_EQ(sum.v[5], end[16]);
}

// Departments within their accounts: the collecting rows are the
// accounts'; the account's unit and name come with the provider.
TEST_P(GLItemBalanceBatchesTest, ItemsWithinAccount)
{
    glitemtest::Conditions where;
    where.Types(QStringLiteral("D"), QStringLiteral("D"));
    const QList<Fields> rows = Load(where, 2, 12, {.groupByRow = true});
    ExpectSums(rows, QStringLiteral("AcctID"));
    ExpectRows(ByKey(rows, 0, [](const Fields& r) { return Field(r, "AcctID") + u'|' + Field(r, "ItemID"); }),
               Expected([](int acct, const Dims& d) { return d.dept ? Id(acct) + u'|' + Id(d.dept) : QString(); }, 2, 12,
                        {}, true, vouchers));
    const QMap<QString, Fields> accounts = ByKey(rows, 1, [](const Fields& r) { return Field(r, "AcctID"); });
    ExpectRows(accounts, Expected([](int acct, const Dims& d) { return d.dept ? Id(acct) : QString(); }, 2, 12, {}, true,
                                  vouchers));
    EXPECT_EQ(Field(accounts.value(QStringLiteral("1001")), "AcctName"), u"库存现金");
    EXPECT_EQ(Field(accounts.value(QStringLiteral("1001")), "AcctDC"), u"D");
    EXPECT_TRUE(Field(accounts.value(QStringLiteral("1001")), "ItemID").isEmpty());
}

// Two dimensions: sales offices (the statistics item) by customer. Both
// offices belong to department D12, which the name step writes into
// StatCode: the groups stay apart by StatKey. The range crosses the year
// end, so the year sums are 2027's alone.
TEST_P(GLItemBalanceBatchesTest, TwoDimensionsKeepTheKeyStepsKeys)
{
    glitemtest::Conditions where;
    where.Types(QStringLiteral("SO"), QStringLiteral("C"));
    const QList<Fields> rows = Load(where, 2, 13, {.groupByRow = true}, QStringLiteral("IndexNo DESC, StatKey, DataType DESC"));
    ExpectSums(rows, QStringLiteral("StatKey"));
    ExpectRows(ByKey(rows, 0, [](const Fields& r) { return Field(r, "StatKey") + u'|' + Field(r, "ItemID"); }),
               Expected([](int, const Dims& d) {
                   return *d.so && d.customer ? Text(d.so) + u'|' + Id(d.customer) : QString();
               }, 2, 13, {}, true, vouchers));
    const QMap<QString, Fields> offices = ByKey(rows, 1, [](const Fields& r) { return Field(r, "StatKey"); });
    ASSERT_EQ(offices.keys(), (QStringList{QStringLiteral("SO1"), QStringLiteral("SO2")}));
    for (const Fields& r : offices) {
        EXPECT_EQ(Field(r, "StatCode"), u"D12");
        EXPECT_EQ(Field(r, "StatLevelCode"), Field(r, "StatKey"));
        EXPECT_TRUE(Field(r, "AcctID").isEmpty());
    }
    EXPECT_EQ(Field(offices.value(QStringLiteral("SO1")), "StatName"), u"上海办");
    // 13602 (80) is the only 2027 debit of SO1.
    EXPECT_EQ(Field(offices.value(QStringLiteral("SO1")), "YearDebit"), u"80");
    // Rows of the two offices never interleave.
    QStringList order;
    for (const Fields& r : rows)
        if (order.isEmpty() || order.last() != Field(r, "StatKey"))
            order << Field(r, "StatKey");
    EXPECT_EQ(order, (QStringList{QStringLiteral("SO1"), QStringLiteral("SO2"), QString()}));
}

// The filters: with details they remove group rows before the collecting
// rows are formed; with only collecting rows shown they act on those, and
// the total is the sum of what is left. Project 502 has a debit row on
// 100201 (1 000) and a credit row on 2202 (300): 700 on the debit side.
TEST_P(GLItemBalanceBatchesTest, FiltersBeforeOrAfterTheCollectingRows)
{
    struct FilterCase {
        const char* name;
        int from;
        bool hide, notDebit, notCredit, noMovement;
        QMap<QString, QString> balances;   // "type|key|account" -> signed closing
    };
    // From period 3 project 501 (100201, 2 600) no longer moves.
    const FilterCase cases[] = {
        {"details, no credit balances", 2, false, false, true, false,
         {{"0|501|100201", "2600"}, {"0|502|100201", "1000"}, {"1|501|", "2600"}, {"1|502|", "1000"}}},
        {"details, no debit balances", 2, false, true, false, false, {{"0|502|2202", "-300"}, {"1|502|", "-300"}}},
        {"details, no movement", 3, false, false, false, true,
         {{"0|502|100201", "1000"}, {"0|502|2202", "-300"}, {"1|502|", "700"}}},
        {"collecting rows, no credit balances", 2, true, false, true, false, {{"1|501|", "2600"}, {"1|502|", "700"}}},
        {"collecting rows, no debit balances", 2, true, true, false, false, {}},
        {"collecting rows, no movement", 3, true, false, false, true, {{"1|502|", "700"}}},
    };
    glitemtest::Conditions where;
    where.Types(QStringLiteral("PJ"), QStringLiteral("A"));
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Fields> rows = Load(where, c.from, 12,
                                        {.groupByRow = true, .hideDetail = c.hide, .beingTag = c.noMovement,
                                         .isNotDebit = c.notDebit, .isNotCredit = c.notCredit});
        QMap<QString, QString> got;
        for (const Fields& r : rows)
            if (Field(r, "DataType") != u"-10")
                got.insert(Field(r, "DataType") + u'|' + Field(r, "ItemKey") + u'|' +
                               (Field(r, "DataType") == u"0" ? Field(r, "AcctID") : QString()),
                           Signed(r, "Balance", "DC").ToString());
        QMap<QString, QString> want;
        for (auto it = c.balances.cbegin(); it != c.balances.cend(); ++it)
            want.insert(it.key(), it.value());
        EXPECT_EQ(got, want);
        EXPECT_EQ(rows.isEmpty(), c.balances.isEmpty());
        ExpectSums(rows, QStringLiteral("ItemKey"));
    }
}

// Value sorts rank whole groups by their collecting row: IndexNo DESC
// shows, for the closing balance, the zero balances first, then the debit
// balances from the highest down, then the credit balances from the
// highest down; each group's rows together with its collecting row first;
// the total last. Other sorts rank nothing.
TEST_P(GLItemBalanceBatchesTest, RankingOfValueSorts)
{
    SeedExtra();
    struct RankCase {
        const char* sort;
        QStringList suppliers;   // in list order
    };
    const RankCase cases[] = {
        // S9 0; S11 900 and S10 250 debit; S7 10 800 and S8 5 300 credit.
        {"DC DESC, Balance DESC", {"9", "11", "10", "7", "8"}},
        // Debits: S8 1 100, S11 900, S10 250, S9 100, S7 none.
        {"Debit DESC", {"8", "11", "10", "9", "7"}},
        // Credits: S7 800, S9 100, the others none (in key order).
        {"Credit DESC", {"7", "9", "8", "10", "11"}},
    };
    glitemtest::Conditions where;
    where.Types(QStringLiteral("S"), QStringLiteral("A"));
    for (const RankCase& c : cases) {
        SCOPED_TRACE(c.sort);
        const QList<Fields> rows = Load(where, 2, 5, {.groupByRow = true},
                                        QStringLiteral("IndexNo DESC, DataType DESC"), QLatin1String(c.sort));
        QStringList groups;
        for (const Fields& r : rows) {
            if (Field(r, "DataType") == u"1") {
                groups << Field(r, "ItemID");
            } else if (Field(r, "DataType") == u"0") {
                EXPECT_EQ(Field(r, "ItemID"), groups.last()) << "a group row away from its collecting row";
            }
        }
        EXPECT_EQ(groups, c.suppliers);
        EXPECT_EQ(Field(rows.last(), "DataType"), u"-10");
        ExpectSums(rows, QStringLiteral("ItemID"));
    }
    EXPECT_TRUE(GLItemBalanceBatches::RankText(where.Record(), QStringLiteral("LevelCode")).isEmpty());
    const QList<Fields> unranked = Load(where, 2, 5, {.groupByRow = true});
    for (const Fields& r : unranked) {
        EXPECT_EQ(Field(r, "IndexNo"), Field(r, "DataType") == u"-10" ? u"-1" : u"0");
    }
}

// A range over the year end: the movement of the whole range, the year
// sums of the end year (equal to the movement of its periods in the
// range), with the periods open (computed from the lines) and after
// posting and closing the old year (from the posted balances), alike.
TEST_P(GLItemBalanceBatchesTest, YearEndGivesTheEndYearsYearSums)
{
    glitemtest::Conditions where;
    where.Types(QStringLiteral("D"), QStringLiteral("A"));
    const auto key = [](const Fields& r) { return Field(r, "ItemID") + u'|' + Field(r, "AcctID"); };
    const KeyOf refKey = [](int acct, const Dims& d) { return d.dept ? Id(d.dept) + u'|' + Id(acct) : QString(); };

    const QList<Fields> open = Load(where, 12, 13);
    ExpectSums(open, QStringLiteral("ItemID"));
    ExpectRows(ByKey(open, 0, key), Expected(refKey, 12, 13, {}, true, vouchers));
    const QMap<QString, Fields> endYear = ByKey(Load(where, 13, 13), 0, key);
    for (const Fields& r : ByKey(open, 0, key)) {
        const Fields e = endYear.value(key(r));
        EXPECT_EQ(Dec(Field(r, "YearDebit")), Dec(Field(e, "Debit"))) << key(r).toStdString();
        EXPECT_EQ(Dec(Field(r, "YearCredit")), Dec(Field(e, "Credit"))) << key(r).toStdString();
    }

    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    const QList<Fields> closed = Load(where, 12, 13);
    EXPECT_EQ(ByKey(closed, 0, key), ByKey(open, 0, key));
    // Within one year the year sums reach back to the year's start
    // (T0211008's year sums before the GL start included).
    ExpectRows(ByKey(Load(where, 3, 12), 0, key), Expected(refKey, 3, 12, {}, true, vouchers));
}

// Posted vouchers only, and the later year with nothing posted in it.
TEST_P(GLItemBalanceBatchesTest, PostedOnlyAndALaterYear)
{
    glitemtest::Conditions where;
    where.Types(QStringLiteral("C"), QStringLiteral("C"));
    const auto key = [](const Fields& r) { return Field(r, "AcctID") + u'|' + Field(r, "ItemID"); };
    const KeyOf refKey = [](int acct, const Dims& d) { return d.customer ? Id(acct) + u'|' + Id(d.customer) : QString(); };
    ASSERT_EQ(book->PostAndClose(*session, 3), 4);
    const QSet<int> posted{2601, 2602, 2604, 3601, 3602, 3603};
    ExpectRows(ByKey(Load(where, 3, 12, {.dueTag = false}), 0, key),
               Expected(refKey, 3, 12, {}, false, vouchers, posted));
    ExpectRows(ByKey(Load(where, 13, 14), 0, key), Expected(refKey, 13, 14, {}, true, vouchers));
}

// Warehouses of two plants share the code W1: two groups by ItemKey. In
// one currency the foreign amounts and quantities, prices from the foreign
// amounts; the balance table rounds them to 2 decimals, the detailed
// ledger keeps them exact.
TEST_P(GLItemBalanceBatchesTest, WarehousesPricesAndTheTwoBooks)
{
    SeedExtra();
    glitemtest::Conditions where;
    where.Types(QStringLiteral("W"), QStringLiteral("A"));
    const auto key = [](const Fields& r) { return Field(r, "ItemKey"); };
    const QList<Fields> table = Load(where, 2, 5, {.groupByRow = true, .cur = "USD"});
    ExpectSums(table, QStringLiteral("ItemKey"));
    const QMap<QString, Fields> groups = ByKey(table, 1, key);
    ExpectRows(groups, Expected([](int, const Dims& d) {
                   return *d.wh ? Text(d.ft) + QStringLiteral("#_#") + Text(d.wh) : QString();
               }, 2, 5, QStringLiteral("USD"), true, vouchers), 3);
    ASSERT_EQ(groups.size(), 2);
    for (const Fields& r : groups) {
        EXPECT_EQ(Field(r, "ItemCode"), u"W1");
        EXPECT_EQ(Field(r, "CurrCode"), u"USD");
    }
    const Fields f1 = groups.value(QStringLiteral("F1#_#W1")), f2 = groups.value(QStringLiteral("F2#_#W1"));
    EXPECT_EQ(Dec(Field(f1, "InitBalancePrice")), D("20"));   // USD 200 / 10
    EXPECT_EQ(Dec(Field(f1, "BalancePrice")), D("20"));       // USD 220 / 11
    EXPECT_EQ(Dec(Field(f2, "BalancePrice")), D("6.86"));     // USD 24 / 3.5
    EXPECT_TRUE(Field(f2, "InitBalancePrice").isEmpty());

    const QMap<QString, Fields> all = ByKey(Load(where, 2, 5, {.groupByRow = true}), 1, key);
    EXPECT_EQ(Dec(Field(all.value(QStringLiteral("F2#_#W1")), "BalancePrice")), D("48.57"));   // 170 / 3.5
    EXPECT_EQ(Field(all.value(QStringLiteral("F2#_#W1")), "CurrCode"), u"RMB");

    const QMap<QString, Fields> ledger =
        ByKey(Load(where, 2, 5, {.groupByRow = true, .cur = "USD", .book = Book::DetailedLedger}), 1, key);
    EXPECT_EQ(Dec(Field(ledger.value(QStringLiteral("F2#_#W1")), "BalancePrice")), D("6.857143"));
}

// A typed text that holds a placeholder's name stays as typed: the
// warehouse "W1@DocWhere" is none of the seed's, and the batch runs.
TEST_P(GLItemBalanceBatchesTest, ATypedPlaceholderNameStaysAsTyped)
{
    glitemtest::Conditions where;
    where.Types(QStringLiteral("W"), QStringLiteral("A"))
        .Set({{"ItemCode", QStringLiteral("W1@DocWhere")}, {"ItemFTCode", QStringLiteral("F1")}});
    EXPECT_TRUE(Load(where, 2, 5).isEmpty());
    where.Set({{"ItemCode", QStringLiteral("W1")}});
    const QList<Fields> rows = Load(where, 2, 5);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(Field(rows.first(), "ItemKey"), u"F1#_#W1");
}

// A failing batch raises the server's text.
TEST_P(GLItemBalanceBatchesTest, AFailingBatchRaisesTheServersText)
{
    glitemtest::Conditions where;
    where.Types(QStringLiteral("S"), QStringLiteral("A"));
    GLItemBalanceBatches::Conditions c = Where(2, 5, {});
    BookBatch::BatchRunner runner = SessionRunner(session.get());
    Db().Execute(QStringLiteral("DROP TABLE T0211008"));
    ExpectTheServersText(session.get(), [&] { GLItemBalanceBatches::RunBatch(runner, where.Record(), c); });
}

INSTANTIATE_TEST_SUITE_P(Backends, GLItemBalanceBatchesTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& i) {
                             return i.param == Backend::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

} // namespace
