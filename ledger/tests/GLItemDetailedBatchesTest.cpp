// The check-item detailed ledger's batches on the item seed (ItemLedgerSeed.h),
// run through a BatchRunner on an in-process session and read back through
// QX_FINGLItemDetailed in the form's order (OrderBy, then SecondSort): the
// rows of every group are checked as a ledger (opening first, lines with
// the running balance, subtotal last with the group's closing, the total
// last and equal to the groups), and the figures against the seed's
// reference where a view shows one item per group.

#include "ledger/GLItemDetailedBatches.h"
#include "ledger/tests/GLItemConditions.h"
#include "ledger/tests/ItemLedgerSeed.h"
#include "ledger/tests/SessionRunner.h"
#include "testing/ProviderReads.h"

#include "platform/core/Errors.h"

using namespace ledgertest;
using glitemtest::Conditions;

namespace {

struct LedgerRow {
    int kind = 0;   // DataType
    QString indexNo, itemCode, itemName, statCode, explanation, dc, soCode, whCode;
    int acct = 0, doc = 0, line = 0, supplier = 0, period = 0;
    Decimal debit, credit, balance, balanceQty;
    bool balanceEmpty = true;
};

QString Show(const LedgerRow& r)
{
    return QStringLiteral("%1 %2 acct %3 %4/%5 doc %6.%7 %8 D%9 C%10 %11 %12")
        .arg(r.kind)
        .arg(r.indexNo)
        .arg(r.acct)
        .arg(r.itemCode, r.statCode)
        .arg(r.doc)
        .arg(r.line)
        .arg(r.explanation, r.debit.ToString(), r.credit.ToString(), r.dc, r.balanceEmpty ? QStringLiteral("-") : r.balance.ToString());
}

// The signed balance of a row (credit negative).
Decimal Signed(const LedgerRow& r) { return r.dc == u"C" ? -r.balance : r.balance; }

// Every group of the ledger: the sort key without its row-kind suffix.
QString GroupOf(const LedgerRow& r) { return r.indexNo.left(r.indexNo.size() - 3); }

class GLItemDetailedBatchesTest : public LedgerBookTest {
protected:
    void SetUp() override
    {
        LedgerBookTest::SetUp();
        if (IsSkipped())
            return;
        SeedItems(*book);
        // The administrators' right on the book (its data row comes with
        // the form).
        Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = 0 AND ObjType = 2067"));
        Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo) "
                                    "VALUES (0, 2067, '辅助核算项目明细账', 1, '全部权限', 2067)"));
        session = Session();
    }

    GLItemCaseBatches::Periods PeriodsOf(int begin, int end)
    {
        GLItemCaseBatches::Periods p;
        p.begin = begin;
        p.end = end;
        p.glNow = book->Now();
        p.glStart = kStart;
        const auto year = [](int period) { return period <= 12 ? 2026 : 2027; };
        p.glNowYear = year(p.glNow);
        p.beginYear = year(begin);
        p.yearBegin = p.beginYear == 2026 ? 1 : 13;
        return p;
    }

    GLItemDetailedBatches::Conditions Where(int begin, int end, bool hide = false, bool unposted = true,
                                     const char* cur = "ALLCUR")
    {
        GLItemDetailedBatches::Conditions c;
        c.periods = PeriodsOf(begin, end);
        c.dueTag = unposted;
        c.hideDetail = hide;
        c.currCode = QLatin1String(cur);
        c.systemCurrency = QStringLiteral("RMB");
        return c;
    }

    // One load: the batches, then the rows in the form's order.
    QList<LedgerRow> Load(Conditions& record, GLItemDetailedBatches::Conditions c)
    {
        record.Set({{"HideDetail", c.hideDetail ? QStringLiteral("1") : QStringLiteral("0")}});
        c.orderBy = GLItemDetailedBatches::OrderByFor(record.Record(), c.hideDetail);
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        GLItemDetailedBatches::RunBatch(runner, record.Record(), c);
        lastBatches = runner.Memo();
        const platform::DataPacket p =
            tallytest::Records(*session, QStringLiteral("QX_FINGLItemDetailed"),
                               QStringLiteral("WHERE 1 = 1 ") + c.orderBy + QStringLiteral(", ") + GLItemDetailedBatches::SecondSort());
        const auto text = [&](size_t r, const char* f) {
            const int i = p.FieldIndex(QLatin1String(f));
            EXPECT_GE(i, 0) << f;
            const Variant& v = p.rows[r].Value(size_t(i));
            return v.IsEmpty() || v.IsNull() ? QString() : v.ToString().trimmed();
        };
        const auto dec = [&](size_t r, const char* f) {
            const QString t = text(r, f);
            return t.isEmpty() ? Decimal() : *Decimal::FromString(t);
        };
        QList<LedgerRow> out;
        for (size_t r = 0; r < p.rows.size(); ++r) {
            LedgerRow row;
            row.kind = text(r, "DataType").toInt();
            row.indexNo = text(r, "IndexNo");
            row.acct = text(r, "AcctID").toInt();
            row.itemCode = text(r, "ItemCode");
            row.itemName = text(r, "ItemName");
            row.statCode = text(r, "StatCode");
            row.explanation = text(r, "Explanation");
            row.dc = text(r, "DC");
            row.soCode = text(r, "SOCode");
            row.whCode = text(r, "WHCode");
            row.doc = text(r, "DocEntry").toInt();
            row.line = text(r, "DocIt").toInt();
            row.supplier = text(r, "SupplierID").toInt();
            row.period = text(r, "PeriodID").toInt();
            row.debit = dec(r, "Debit");
            row.credit = dec(r, "Credit");
            row.balance = dec(r, "Balance");
            row.balanceQty = dec(r, "BalanceQty");
            row.balanceEmpty = text(r, "Balance").isEmpty();
            out << row;
        }
        return out;
    }

    // The rows as a ledger: groups one after the other, each an optional
    // opening, its lines in order with the running balance, an optional
    // subtotal with the closing; the total last, adding up the groups. The
    // groups' keys in order.
    QStringList ExpectLedger(const QList<LedgerRow>& rows)
    {
        QStringList groups;
        if (rows.isEmpty())
            return groups;
        const LedgerRow& total = rows.last();
        EXPECT_EQ(total.kind, -10) << Show(total).toStdString();
        EXPECT_EQ(total.explanation, QStringLiteral("合计"));
        Decimal debit, credit, closing, running;
        QString group;
        bool subtotalSeen = false;
        int period = 0;
        for (int i = 0; i + 1 < rows.size(); ++i) {
            const LedgerRow& r = rows[i];
            SCOPED_TRACE(Show(r).toStdString());
            EXPECT_NE(r.kind, -10);
            if (GroupOf(r) != group) {
                group = GroupOf(r);
                EXPECT_FALSE(groups.contains(group)) << "a group's rows are apart";
                groups << group;
                running = Decimal();
                subtotalSeen = false;
                period = 0;
            }
            EXPECT_FALSE(subtotalSeen) << "a row after its group's subtotal";
            if (r.kind > 0) {
                EXPECT_EQ(r.explanation, QStringLiteral("期初余额"));
                EXPECT_TRUE(r.indexNo.endsWith(QLatin1String(".0.")));
                running = Signed(r);
            } else if (r.kind == 0) {
                EXPECT_TRUE(r.indexNo.endsWith(QLatin1String(".1.")));
                EXPECT_GE(r.period, period) << "lines in period order";
                period = r.period;
                running += r.debit - r.credit;
                debit += r.debit;
                credit += r.credit;
                // A negative balance shows its absolute value with "C", zero
                // an empty balance with "E".
                if (running.IsZero()) {
                    EXPECT_EQ(r.dc, QStringLiteral("E"));
                    EXPECT_TRUE(r.balanceEmpty);
                } else {
                    EXPECT_EQ(r.dc, running < Decimal() ? QStringLiteral("C") : QStringLiteral("D"));
                    EXPECT_GT(r.balance, Decimal());
                }
                EXPECT_EQ(Signed(r), running);
            } else {
                EXPECT_EQ(r.explanation, QStringLiteral("小计"));
                EXPECT_TRUE(r.indexNo.endsWith(QLatin1String(".A.")));
                EXPECT_EQ(Signed(r), running) << "the last line's balance is the subtotal's closing";
                closing += running;
                subtotalSeen = true;
            }
            // A group without a subtotal has no movement: its closing is its opening.
            if (r.kind > 0 && (i + 2 >= rows.size() || GroupOf(rows[i + 1]) != group))
                closing += running;
        }
        EXPECT_EQ(total.debit, debit);
        EXPECT_EQ(total.credit, credit);
        EXPECT_EQ(Signed(total), closing);
        return groups;
    }

    static QList<LedgerRow> Kind(const QList<LedgerRow>& rows, int kind)
    {
        QList<LedgerRow> out;
        for (const LedgerRow& r : rows)
            if (r.kind == kind)
                out << r;
        return out;
    }

    QString lastBatches;
};

// Views and options: every load is a ledger as above, and its groups are
// those the view asks for.
TEST_P(GLItemDetailedBatchesTest, EveryViewIsALedgerOfItsGroups)
{
    struct Case {
        const char* name;
        const char* item;
        const char* detail;
        bool hide;
        int groups;   // groups of the range 2..14, unposted included
    };
    const Case cases[] = {
        // Suppliers on 2202: one group per (account, supplier).
        {"suppliers within their account", "S", "S", false, 2},
        {"accounts within each supplier", "S", "A", false, 2},
        // Customers C20 (D12 and D11) and C21 (D12) by department.
        {"departments under each customer", "C", "D", false, 3},
        // Details hidden: one group per collecting key.
        {"hidden: one group per account", "S", "S", true, 1},
        {"hidden: one group per customer", "C", "D", true, 2},
        // Projects (code-keyed) within 100201 and 2202.
        {"projects within their accounts", "PJ", "PJ", false, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Conditions record;
        record.Types(QLatin1String(k.item), QLatin1String(k.detail));
        const QList<LedgerRow> rows = Load(record, Where(kStart, 14, k.hide));
        EXPECT_EQ(ExpectLedger(rows).size(), k.groups);
        for (const LedgerRow& r : rows)
            EXPECT_TRUE(k.hide ? r.kind != 1 && r.kind != -1 : r.kind != 2 && r.kind != -2) << Show(r).toStdString();
    }
}

// Suppliers within 2202: the opening at the begin period, every counted
// line, the closing at the end, as the seed's reference gives them; the
// cancelled voucher never, the unposted ones only when asked for.
TEST_P(GLItemDetailedBatchesTest, SuppliersMatchTheReference)
{
    book->PostAndClose(*session, 3);   // 2 and 3 posted, 4 current
    for (const bool unposted : {false, true}) {
        SCOPED_TRACE(unposted ? "unposted included" : "posted only");
        Conditions record;
        record.Types(QStringLiteral("S"), QStringLiteral("S"));
        const QList<LedgerRow> rows = Load(record, Where(3, 14, false, unposted));
        ExpectLedger(rows);
        const auto counted = [&](int doc) { return unposted || doc < 4000; };
        const auto ref = ItemReference(itemkeys::Supplier, 14, QString(), counted);
        for (const char* supplier : {"7", "8"}) {
            SCOPED_TRACE(supplier);
            const QString code = QStringLiteral("S0") + QLatin1String(supplier);
            const QMap<int, ItemFigures> figures = ref.value(QLatin1String(supplier));
            const ItemFigures begin = figures.value(3), end = figures.value(14);
            Decimal debit, credit;
            for (int p = 3; p <= 14; ++p) {
                debit += figures.value(p).debit[0];
                credit += figures.value(p).credit[0];
            }
            bool opening = false, subtotal = false;
            QList<int> docs;
            for (const LedgerRow& r : rows) {
                if (r.itemCode != code)
                    continue;
                if (r.kind == 1) {
                    opening = true;
                    EXPECT_EQ(Signed(r).ToString().toStdString(), begin.init[0].ToString().toStdString());
                } else if (r.kind == -1) {
                    subtotal = true;
                    EXPECT_EQ(r.debit.ToString().toStdString(), debit.ToString().toStdString());
                    EXPECT_EQ(r.credit.ToString().toStdString(), credit.ToString().toStdString());
                    EXPECT_EQ(Signed(r).ToString().toStdString(), end.balance[0].ToString().toStdString());
                } else if (r.kind == 0) {
                    docs << r.doc;
                }
            }
            EXPECT_TRUE(opening);
            EXPECT_EQ(subtotal, !debit.IsZero() || !credit.IsZero());
            for (int doc : docs) {
                EXPECT_NE(doc, 2603) << "cancelled";
                EXPECT_GE(doc, 3000);
                if (!unposted) {
                    EXPECT_LT(doc, 4000) << "unposted";
                }
            }
            if (unposted) {
                EXPECT_TRUE(docs.contains(code == u"S07" ? 12601 : 5601));
            }
        }
    }
}

// Two sales offices of one department and two warehouses of one code in
// two plants are shown with the same code, yet each keeps its own group,
// opening and running balance, also when the details are hidden.
TEST_P(GLItemDetailedBatchesTest, ValuesThatShareACodeStayApart)
{
    struct Case {
        const char* name;
        const char* item;
        const char* detail;
        bool hide;
        const char* code;          // the code both values show
        QStringList values;        // the key of each group's lines
    };
    const Case cases[] = {
        {"sales offices, accounts within", "SO", "A", true, "D12", {QStringLiteral("SO1"), QStringLiteral("SO2")}},
        {"sales offices as the statistic", "SO", "C", true, "D12", {QStringLiteral("SO1"), QStringLiteral("SO2")}},
        {"warehouses within 1403", "W", "W", false, "W1", {QStringLiteral("F1"), QStringLiteral("F2")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Conditions record;
        record.Types(QLatin1String(k.item), QLatin1String(k.detail));
        const QList<LedgerRow> rows = Load(record, Where(kStart, 14, k.hide));
        const QStringList groups = ExpectLedger(rows);
        QMap<QString, QSet<QString>> valuesOfGroup;
        for (const LedgerRow& r : rows) {
            if (r.kind == -10)
                continue;
            EXPECT_EQ(k.item == QLatin1String("SO") && QLatin1String(k.detail) == u"C" ? r.statCode : r.itemCode,
                      QLatin1String(k.code));
            if (r.kind == 0)
                valuesOfGroup[GroupOf(r)].insert(QLatin1String(k.item) == u"W" ? QString() : r.soCode);
        }
        EXPECT_EQ(groups.size(), k.values.size());
        for (auto it = valuesOfGroup.cbegin(); it != valuesOfGroup.cend(); ++it)
            EXPECT_EQ(it.value().size(), 1) << it.key().toStdString();
    }
}

// A balance that goes negative shows "C" with its absolute value; a group
// that ends at zero shows "E" and an empty balance; a group without an
// opening starts at 0 on its first line.
TEST_P(GLItemDetailedBatchesTest, DirectionsAndZeroBalances)
{
    // 1001 of department 11: 1 000 + 120 − 700 − 420 = 0 in period 5.
    glref::TestVoucher v;
    v.doc = 5602;
    v.period = 5;
    v.date = book->PeriodFrom(5).addDays(1);
    v.num = QStringLiteral("2");
    v.lines = {{2202, "RMB", "420", "", "420", "", ""}, {1001, "RMB", "", "420", "", "420", ""}};
    glref::AddVoucher(Db(), v);
    Db().Execute(QStringLiteral("UPDATE T0210120 SET SupplierID = 8 WHERE DocEntry = 5602 AND DocIt = 1"));
    Db().Execute(QStringLiteral("UPDATE T0210120 SET DeptID = 11 WHERE DocEntry = 5602 AND DocIt = 2"));
    Conditions record;
    record.Types(QStringLiteral("D"), QStringLiteral("D"));
    const QList<LedgerRow> rows = Load(record, Where(kStart, 5));
    ExpectLedger(rows);
    bool zero = false;
    for (const LedgerRow& r : rows)
        if (r.kind == 0 && r.doc == 5602) {
            zero = true;
            EXPECT_EQ(r.dc, QStringLiteral("E"));
            EXPECT_TRUE(r.balanceEmpty);
        }
    EXPECT_TRUE(zero);

    record.Types(QStringLiteral("S"), QStringLiteral("A"));
    const QList<LedgerRow> suppliers = Load(record, Where(kStart, 5));
    ExpectLedger(suppliers);
    for (const LedgerRow& r : suppliers) {
        if (r.kind == 0) {
            EXPECT_EQ(r.dc, QStringLiteral("C")) << Show(r).toStdString();
        }
    }

    // Customer 21 has no opening: its first line (3601, debit 300) shows 300.
    record.Types(QStringLiteral("C"), QStringLiteral("C"));
    for (const LedgerRow& r : Load(record, Where(kStart, 5)))
        if (r.doc == 3601 && r.kind == 0) {
            EXPECT_EQ(r.dc, QStringLiteral("D"));
            EXPECT_EQ(r.balance, D("300"));
        }
}

// Subtotals per statistic value shown with the details: a customer with
// two department groups (C20: D12 and D11) gets its own opening and
// subtotal around them, one with a single group (C21) none.
TEST_P(GLItemDetailedBatchesTest, CollectingRowsAroundTheirGroups)
{
    Conditions record;
    record.Types(QStringLiteral("C"), QStringLiteral("D"));
    GLItemDetailedBatches::Conditions c = Where(kStart, 14);
    c.groupByRow = true;
    const QList<LedgerRow> rows = Load(record, c);
    const QList<LedgerRow> opening = Kind(rows, 2), subtotal = Kind(rows, -2);
    ASSERT_EQ(opening.size(), 1);
    ASSERT_EQ(subtotal.size(), 1);
    EXPECT_EQ(opening[0].statCode, QStringLiteral("C20"));
    EXPECT_EQ(subtotal[0].statCode, QStringLiteral("C20"));
    // Between them exactly C20's group rows, whose closings add up to it.
    qsizetype from = -1, to = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].kind == 2)
            from = i;
        if (rows[i].kind == -2)
            to = i;
    }
    ASSERT_LT(from, to);
    Decimal closing;
    int groups = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const LedgerRow& r = rows[i];
        if (r.kind == 0 || r.kind == 1 || r.kind == -1) {
            EXPECT_EQ(r.statCode == u"C20", i > from && i < to) << Show(r).toStdString();
        }
        if (r.kind == -1 && r.statCode == u"C20") {
            closing += Signed(r);
            ++groups;
        }
    }
    EXPECT_EQ(groups, 2);
    EXPECT_EQ(Signed(subtotal[0]), closing);
    EXPECT_EQ(rows.last().kind, -10);
}

// A typed item text that holds a placeholder name reaches the batch as
// typed.
TEST_P(GLItemDetailedBatchesTest, TypedTextsStayAsTyped)
{
    Conditions record;
    record.Types(QStringLiteral("SO"), QStringLiteral("SO"));
    record.Set({{"ItemCode", QStringLiteral("x@CurrCode'@HideDetailTag")}});
    EXPECT_TRUE(Load(record, Where(kStart, 14)).isEmpty());
    EXPECT_TRUE(lastBatches.contains(QStringLiteral("'x@CurrCode''@HideDetailTag'")));
}

// In one currency the foreign amounts and the quantities run with the
// base amounts: warehouse F1/W1 of 1403 opens at 1 400 = USD 200, 10 吨
// and takes 140 = USD 20, 1 吨; F2/W1 starts at 0 and takes 70 = USD 10,
// 0.5 吨.
TEST_P(GLItemDetailedBatchesTest, ForeignAmountsAndQuantitiesRunToo)
{
    Conditions record;
    record.Types(QStringLiteral("W"), QStringLiteral("W"));
    record.Set({{"CurrCode", QStringLiteral("USD")}});
    BookBatch::BatchRunner runner = SessionRunner(session.get());
    GLItemDetailedBatches::Conditions c = Where(kStart, 3, false, true, "USD");
    c.orderBy = GLItemDetailedBatches::OrderByFor(record.Record(), false);
    GLItemDetailedBatches::RunBatch(runner, record.Record(), c);
    const platform::DataPacket p =
        tallytest::Records(*session, QStringLiteral("QX_FINGLItemDetailed"),
                           QStringLiteral("WHERE DataType = 0 ") + c.orderBy + QStringLiteral(", ") + GLItemDetailedBatches::SecondSort());
    const QStringList docs = tallytest::Column(p, QStringLiteral("DocEntry"));
    ASSERT_EQ(docs, (QStringList{QStringLiteral("2604"), QStringLiteral("3602")}));
    const auto values = [&](const char* column) {
        QStringList out;
        for (const QString& v : tallytest::Column(p, QLatin1String(column)))
            out << (v.isEmpty() ? QString() : Decimal::FromString(v)->ToString());
        return out;
    };
    EXPECT_EQ(values("Balance"), (QStringList{QStringLiteral("1540"), QStringLiteral("70")}));
    EXPECT_EQ(values("BalanceFC"), (QStringList{QStringLiteral("220"), QStringLiteral("10")}));
    EXPECT_EQ(values("BalanceQty"), (QStringList{QStringLiteral("11"), QStringLiteral("0.5")}));
    EXPECT_EQ(tallytest::Column(p, QStringLiteral("WHName")), (QStringList{QStringLiteral("一号库"), QStringLiteral("二厂一号库")}));
    EXPECT_EQ(tallytest::Column(p, QStringLiteral("CurrName")), (QStringList{QStringLiteral("美元"), QStringLiteral("美元")}));
}

// Values of a defined check item (3) in any of the eight slots: customer
// 20's lines carry 71 in slot 1, customer 21's the same value in slot 3,
// supplier 7's 72 in slot 2 (a line with both takes the later slot, as the
// key steps write them in slot order), supplier 8's a value of check item
// 4 only, which no group of check item 3 takes. Each group's lines are
// those of its account and value, named by the value; within each
// customer as the statistic the same, one group per customer and value.
TEST_P(GLItemDetailedBatchesTest, DefinedItemValuesInAnySlot)
{
    Db().Execute(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName) VALUES "
                                "(71, 3, 'V71', '值一'), (72, 3, 'V72', '值二'), (81, 4, 'V81', '他项')"));
    Db().Execute(QStringLiteral("UPDATE T0210120 SET DefRef1 = 71 WHERE CustomerID = 20"));
    Db().Execute(QStringLiteral("UPDATE T0210120 SET DefRef3 = 71 WHERE CustomerID = 21"));
    Db().Execute(QStringLiteral("UPDATE T0210120 SET DefRef2 = 72 WHERE SupplierID = 7"));
    Db().Execute(QStringLiteral("UPDATE T0210120 SET DefRef4 = 81 WHERE SupplierID = 8"));
    // The reference: debit and credit per (account, value) or (customer,
    // value) of the lines in the range, cancelled vouchers left out.
    QMap<QString, std::pair<Decimal, Decimal>> byAccount, byCustomer;
    const auto lines = Db().Rows(QStringLiteral(
        "SELECT L.ItAcctID, L.CustomerID, L.DefRef1, L.DefRef2, L.DefRef3, L.ItDebit, L.ItCredit FROM T0210120 L "
        "INNER JOIN T0210100 H ON H.DocEntry = L.DocEntry WHERE ISNULL(H.DocStatus, '') <> 'CA' AND H.PeriodID >= %1 "
        "AND H.PeriodID <= 14").arg(kStart));
    for (const QList<Variant>& r : lines) {
        QString value;
        for (const int slot : {2, 3, 4})   // DefRef1..3, the later slot last
            if (const QString v = r[size_t(slot)].IsNull() ? QString() : r[size_t(slot)].ToString(); v == u"71" || v == u"72")
                value = v == u"71" ? QStringLiteral("V71") : QStringLiteral("V72");
        if (value.isEmpty())
            continue;
        const Decimal debit = glref::Dec(r[5]), credit = glref::Dec(r[6]);
        auto& a = byAccount[r[0].ToString() + u'/' + value];
        a.first += debit, a.second += credit;
        if (!r[1].IsNull()) {
            auto& c = byCustomer[r[1].ToString() + u'/' + value];
            c.first += debit, c.second += credit;
        }
    }
    ASSERT_FALSE(byAccount.isEmpty());
    ASSERT_FALSE(byCustomer.isEmpty());
    struct Case {
        const char* name;
        const char* detail;
        QMap<QString, std::pair<Decimal, Decimal>>* reference;
    };
    for (const Case& k : {Case{"values within their accounts", "DEF:3", &byAccount},
                          Case{"values within each customer", "C", &byCustomer}}) {
        SCOPED_TRACE(k.name);
        Conditions record;
        record.Types(QStringLiteral("DEF:3"), QLatin1String(k.detail));
        if (QLatin1String(k.detail) == u"C")   // customers as the statistic, values as the items
            record.Types(QStringLiteral("C"), QStringLiteral("DEF:3"));
        const QList<LedgerRow> rows = Load(record, Where(kStart, 14));
        ExpectLedger(rows);
        QMap<QString, std::pair<Decimal, Decimal>> found;
        QMap<QString, QString> codeOfGroup;
        const bool byStat = QLatin1String(k.detail) == u"C";
        for (const LedgerRow& r : rows) {
            if (r.kind != 0)
                continue;
            SCOPED_TRACE(Show(r).toStdString());
            EXPECT_NE(r.indexNo, QStringLiteral("0.")) << "every line in a group";
            EXPECT_EQ(r.itemName, r.itemCode == u"V71" ? QStringLiteral("值一") : QStringLiteral("值二"));
            const QString group = GroupOf(r);
            if (codeOfGroup.contains(group)) {
                EXPECT_EQ(codeOfGroup[group], r.itemCode) << "one value per group";
            }
            codeOfGroup[group] = r.itemCode;
            const QString key = (byStat ? r.statCode.mid(1) : QString::number(r.acct)) + u'/' + r.itemCode;
            found[key].first += r.debit;
            found[key].second += r.credit;
        }
        EXPECT_EQ(found.keys(), k.reference->keys());
        for (auto it = k.reference->cbegin(); it != k.reference->cend(); ++it) {
            EXPECT_EQ(found[it.key()].first, it->first) << it.key().toStdString();
            EXPECT_EQ(found[it.key()].second, it->second) << it.key().toStdString();
        }
    }
}

// Lines of one supplier and account with different departments, projects,
// warehouses and defined values share their group but each shows its own
// codes and names, those of the master rows of its own columns; openings
// and subtotals show their account. Grouped by suppliers within accounts,
// and by warehouses (whose name step writes the plant the warehouse's name
// is looked up by).
TEST_P(GLItemDetailedBatchesTest, EveryLineShowsTheNamesOfItsOwnColumns)
{
    Db().Execute(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName) VALUES (71, 3, 'V71', '值一')"));
    Db().Execute(QStringLiteral("UPDATE T0210120 SET DeptID = CASE WHEN (DocEntry + DocIt) % 2 = 0 THEN 11 ELSE 12 END, "
                                "Project = CASE WHEN DocEntry % 3 = 0 THEN '501' WHEN DocEntry % 3 = 1 THEN '502' END, "
                                "EmpID = CASE WHEN DocEntry % 2 = 0 THEN 4 END, DefRef1 = CASE WHEN DocIt = 1 THEN 71 END "
                                "WHERE SupplierID IS NOT NULL"));
    // The names each line's own columns give, by voucher and line.
    QMap<QString, QStringList> expected;
    const auto reference = Db().Rows(QStringLiteral(
        "SELECT L.DocEntry, L.DocIt, A.AcctCode, DP.DeptName, EM.EmpName, SP.SuppName, PJ.ProjTitle, WH.WHName, "
        "V1.DacvName FROM T0210120 L INNER JOIN T0102010 A ON A.AcctID = L.ItAcctID "
        "LEFT JOIN T0100020 DP ON DP.DeptID = L.DeptID LEFT JOIN T0100025 EM ON EM.EmpID = L.EmpID "
        "LEFT JOIN T0103010 SP ON SP.SupplierID = L.SupplierID "
        "LEFT JOIN T0100048 PJ ON CAST(PJ.Project AS nvarchar(30)) = L.Project "
        "LEFT JOIN T0100030 WH ON WH.FTCode = ISNULL(L.FTCode, '') AND WH.WHCode = L.WHCode "
        "LEFT JOIN T0102055 V1 ON V1.DacvID = L.DefRef1"));
    const auto textOf = [](const Variant& v) { return v.IsNull() || v.IsEmpty() ? QString() : v.ToString().trimmed(); };
    for (const QList<Variant>& r : reference) {
        QStringList names;
        for (qsizetype i = 2; i < r.size(); ++i)
            names << textOf(r[i]);
        expected[textOf(r[0]) + u'.' + textOf(r[1])] = names;
    }
    for (const char* item : {"S", "W"}) {
        SCOPED_TRACE(item);
        Conditions record;
        record.Types(QLatin1String(item), QLatin1String(item));
        GLItemDetailedBatches::Conditions c = Where(kStart, 14);
        c.orderBy = GLItemDetailedBatches::OrderByFor(record.Record(), false);
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        GLItemDetailedBatches::RunBatch(runner, record.Record(), c);
        const platform::DataPacket p = tallytest::Records(*session, QStringLiteral("QX_FINGLItemDetailed"),
                                                          QStringLiteral("WHERE 1 = 1 ") + c.orderBy);
        const auto text = [&](size_t row, const char* f) {
            const int i = p.FieldIndex(QLatin1String(f));
            EXPECT_GE(i, 0) << f;
            return i < 0 ? QString() : textOf(p.rows[row].Value(size_t(i)));
        };
        QMap<QString, QSet<QString>> departmentsOfGroup;
        int lines = 0;
        for (size_t row = 0; row < p.rows.size(); ++row) {
            const int kind = text(row, "DataType").toInt();
            if (kind == -10)
                continue;
            if (kind != 0) {
                EXPECT_FALSE(text(row, "AcctCode").isEmpty()) << "an opening or subtotal shows its account";
                continue;
            }
            const QString key = text(row, "DocEntry") + u'.' + text(row, "DocIt");
            SCOPED_TRACE(key.toStdString());
            ASSERT_TRUE(expected.contains(key));
            EXPECT_EQ((QStringList{text(row, "AcctCode"), text(row, "DeptName"), text(row, "EmpName"),
                                   text(row, "SuppName"), text(row, "ProjTitle"), text(row, "WHName"),
                                   text(row, "DefRef1Name")}),
                      expected[key]);
            const QString indexNo = text(row, "IndexNo");
            departmentsOfGroup[indexNo.left(indexNo.size() - 3)].insert(text(row, "DeptName"));
            ++lines;
        }
        EXPECT_GT(lines, 0);
        if (QLatin1String(item) == u"S") {
            EXPECT_TRUE(std::any_of(departmentsOfGroup.cbegin(), departmentsOfGroup.cend(),
                                    [](const QSet<QString>& d) { return d.size() == 2; }))
                << "a group's lines carry two departments";
        }
    }
}

// The result exists with its columns before the first load; the linked
// twin's list leaves out the check-item columns; the drop removes it.
TEST_P(GLItemDetailedBatchesTest, TheEmptyResultAndTheTwinsColumns)
{
    BookBatch::BatchRunner runner = SessionRunner(session.get());
    runner.Run(GLItemDetailedBatches::InitDataText());
    const platform::DataPacket own = tallytest::Records(*session, QStringLiteral("QX_FINGLItemDetailed"));
    const platform::DataPacket twin = tallytest::Records(*session, QStringLiteral("QX_FINGLItemSDetailed"));
    EXPECT_TRUE(own.rows.empty());
    const QStringList ownFields = tallytest::FieldNames(own), twinFields = tallytest::FieldNames(twin);
    for (const char* f : {"RowID", "IndexNo", "DataType", "DocEntry", "DocIt", "PeriodNo", "PeriodCode", "DocSNum",
                          "LevelCode", "AcctCode", "FullName", "AcctDC", "CurrName", "UMName", "PayMthDesc",
                          "OffsAcctCode", "OffsFullName", "ObjName", "DeciDigit", "FormatStr", "Balance", "DC"}) {
        EXPECT_TRUE(ownFields.contains(QLatin1String(f))) << f;
        EXPECT_TRUE(twinFields.contains(QLatin1String(f))) << f;
    }
    for (const char* f : {"OGCode", "DeptName", "CustName", "SuppName", "WHName", "PartDesc", "ProjTitle", "DefRef1Code",
                          "DefRef8Name"}) {
        EXPECT_TRUE(ownFields.contains(QLatin1String(f))) << f;
        EXPECT_FALSE(twinFields.contains(QLatin1String(f))) << f;
    }
    runner.Run(GLItemDetailedBatches::DropResultText());
    EXPECT_THROW(tallytest::Records(*session, QStringLiteral("QX_FINGLItemDetailed")), std::exception);
}

// The book's rows are read under its own type; the linked twin's under
// the types of the check-item books, whichever type the caller names.
TEST_P(GLItemDetailedBatchesTest, RightsOfTheBookAndOfItsTwin)
{
    AddReaders(2066, "辅助核算项目总账");
    AsEachReader([&](bool reader) {
        Conditions record;
        record.Types(QStringLiteral("S"), QStringLiteral("S"));
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        GLItemDetailedBatches::Conditions c = Where(kStart, 14);
        c.orderBy = GLItemDetailedBatches::OrderByFor(record.Record(), false);
        if (!reader) {
            EXPECT_THROW(GLItemDetailedBatches::RunBatch(runner, record.Record(), c), platform::Error);
            return;
        }
        GLItemDetailedBatches::RunBatch(runner, record.Record(), c);
        EXPECT_TRUE(tallytest::Records(*session, QStringLiteral("QX_FINGLItemDetailed")).rows.empty());
        EXPECT_FALSE(tallytest::Records(*session, QStringLiteral("QX_FINGLItemSDetailed")).rows.empty());
    });
}

INSTANTIATE_TEST_SUITE_P(Backends, GLItemDetailedBatchesTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
