// The price lists an item save keeps (server/routines/ItemPricing), run as
// the item save runs them: the item's rows applied through
// QX_DMMaterielForBase in a session's transaction, then the item master's
// after-hook (1110), then the commit; on SQLite and PostgreSQL.

#include "RoutinesFixture.h"

#include "platform/core/Decimal.h"
#include "server/routines/ItemPricing.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

using platform::ClientDataSet;
using platform::Variant;

namespace tallytest {
namespace {

class ItemPricingTest : public RoutinesFixture {
protected:
    void SetUp() override
    {
        RoutinesFixture::SetUp();
        if (IsSkipped())
            return;
        // Item 1 sold in pieces at 80 (13 % output tax), item 2 not sold.
        // Price lists: 2 (ratio 0.95, no rounding), 3 (rounding "0.5");
        // discount list 4 of price list 2, discount list 5 of none.
        Run({"INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q')",
             "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BX', '箱', 'Q')",
             "INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxType) VALUES (2, 'X0', '销项13', 13, 'X')",
             "INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxType) VALUES (3, 'X1', '销项9', 9, 'X')",
             "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, IsSale) VALUES (1, 'A001', '螺钉', 'PC', 1)",
             "INSERT INTO T0101012 (SalPartID, SalUM, SalBasePrice, PartSalTaxID) VALUES (1, 'PC', 80, 2)",
             "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, IsSale) VALUES (2, 'B001', '样品', 'PC', 0)",
             "INSERT INTO T0101012 (SalPartID, SalUM, SalBasePrice, PartSalTaxID) VALUES (2, 'PC', 80, 2)",
             "INSERT INTO T0108130 (PLCode, PLName, PLDisc, RndMthd, DocStatus) VALUES (2, '0002', 0.95, 'N', 'AC')",
             "INSERT INTO T0108130 (PLCode, PLName, PLDisc, RndMthd, DocStatus) VALUES (3, '0003', 1, '0.5', 'AC')",
             "INSERT INTO T0108140 (DiscCode, DiscName, PLCode, DocStatus) VALUES (4, 'D4', 2, 'AC')",
             "INSERT INTO T0108140 (DiscCode, DiscName, PLCode, DocStatus) VALUES (5, 'D5', NULL, 'AC')"});
    }
    // The lists' rows of item partID as they stood before its first save
    // with a base row at `basePrice` in pieces.
    void AddListRows(int partID, const char* basePrice)
    {
        const QString p = QString::number(partID);
        const QString b = QString::fromLatin1(basePrice);
        for (const QString& sql : {
                 QStringLiteral("INSERT INTO T0108131 (PLCode, PartID, PLItem, ItNum, DiscRat, SubDisc, UMCode, Price, TaxID, "
                                "TaxPrcnt, TaxPrice) VALUES (1, %1, 500, 500, 1, 'Y', 'PC', %2, 2, 13, 0)"),
                 QStringLiteral("INSERT INTO T0108131 (PLCode, PartID, DiscRat, SubDisc, UMCode, Price, TaxPrcnt, TaxPrice) "
                                "VALUES (2, %1, 0.9, 'Y', 'PC', 1, 13, 1)"),
                 QStringLiteral("INSERT INTO T0108131 (PLCode, PartID, DiscRat, UMCode, Price, TaxPrcnt, TaxPrice) "
                                "VALUES (3, %1, 0.937, 'PC', 1, 0, 1)"),
                 QStringLiteral("INSERT INTO T0108132 (PLCode, PartID, MinQty, DiscRat, UMCode, Price, TaxPrcnt, TaxPrice) "
                                "VALUES (2, %1, 10, 10, 'PC', 1, 13, 1)"),
                 QStringLiteral("INSERT INTO T0108132 (PLCode, PartID, MinQty, DiscRat, UMCode, Price, TaxPrcnt, TaxPrice) "
                                "VALUES (1, %1, 12.5, 2.5, 'PC', 1, 0, 1)"),
                 QStringLiteral("INSERT INTO T0108141 (DiscCode, PartID, DiscRat, BasePrice, UMCode, SalPrice, Price, "
                                "TaxPrcnt, TaxPrice) VALUES (4, %1, 5, 0, 'PC', 1, 1, 0, 1)"),
                 QStringLiteral("INSERT INTO T0108141 (DiscCode, PartID, DiscRat, BasePrice, UMCode, SalPrice, Price, "
                                "TaxPrcnt, TaxPrice) VALUES (5, %1, 10, 33.333, 'PC', 1, 1, 9, 1)"),
                 QStringLiteral("INSERT INTO T0108142 (DiscCode, PartID, MinQty, DiscRat, UMCode, SalPrice, Price, TaxPrcnt, "
                                "TaxPrice) VALUES (4, %1, 100, 20, 'PC', 1, 1, 13, 1)")})
            Set().Execute(sql.arg(p, b));
    }
    // Saves item partID's sales data as the item dialog does: the item
    // rows, the after-hook, the commit (a rollback when the hook fails).
    // Returns the hook's failure, empty when it passed.
    // body(0) and body(1) on two threads, started together.
    static void Together(const std::function<void(int)>& body)
    {
        std::atomic<int> ready{0};
        const auto run = [&](int slot) {
            ready.fetch_add(1);
            while (ready.load() < 2) {
            }
            body(slot);
        };
        std::unique_ptr<QThread> a(QThread::create(run, 0));
        std::unique_ptr<QThread> b(QThread::create(run, 1));
        a->start();
        b->start();
        a->wait();
        b->wait();
    }
    QString Save(int partID, const char* basePrice, const char* unit, int taxID)
    {
        auto c = Session();
        c->Call(QStringLiteral("BeginTrans"));
        ClientDataSet item;
        OpenOn(item, *c, QStringLiteral("QX_DMMaterielForBase"), QStringLiteral("WHERE PartID = %1").arg(partID));
        item.Edit();
        item.FieldByName(QStringLiteral("SalBasePrice")).SetAsString(QLatin1String(basePrice));
        item.FieldByName(QStringLiteral("SalUM")).SetAsString(QLatin1String(unit));
        item.FieldByName(QStringLiteral("PartSalTaxID")).SetAsInteger(taxID);
        item.Post();
        EXPECT_EQ(item.ApplyUpdates(0), 0);
        QString failure;
        try {
            platform::VariantArray args{Variant(ItemPricing::ItemObjectType), Variant(partID), Variant(0), Variant(QString())};
            if (c->Call(QStringLiteral("DocAfterUpdates"), args, {3}).ToInt() != 0)
                failure = args[3].ToString();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
            if (failure.isEmpty())
                failure = QStringLiteral("failed");
        }
        c->Call(failure.isEmpty() ? QStringLiteral("CommitTrans") : QStringLiteral("RollbackTrans"));
        return failure;
    }
    // Item 1's rows of the lists other than the base (AddListRows) after
    // its base price went from 80 to 100, 13 % output tax.
    void ExpectOtherListsAt100()
    {
        // Another list: 0.9 x 100, no rounding, tax 13 %.
        EXPECT_EQ(Row("T0108131", "PLCode = 2 AND PartID = 1"), QStringLiteral("PC 90 101.7"));
        // Rounding "0.5": 0.937 x 100 = 93.7 -> steps of 5 units -> 95.
        EXPECT_EQ(Row("T0108131", "PLCode = 3 AND PartID = 1"), QStringLiteral("PC 95 95"));
        // A break from its list item's new price 90, 10 % off.
        EXPECT_EQ(Row("T0108132", "PLCode = 2 AND PartID = 1 AND MinQty = 10"), QStringLiteral("PC 81 91.53"));
        // A discount item without a base of its own: 100 x 0.95 = 95, 5 % off.
        EXPECT_EQ(Row("T0108141", "DiscCode = 4 AND PartID = 1", true), QStringLiteral("PC 95 90.25 90.25"));
        // One with its own base 33.333 (list of no price list: the base list,
        // no rounding method), R to the fen first, 10 % off, 9 % tax.
        EXPECT_EQ(Row("T0108141", "DiscCode = 5 AND PartID = 1", true), QStringLiteral("PC 33.33 30 32.7"));
        // A discount break: 95 unrounded by a method, 20 % off, 13 % tax.
        EXPECT_EQ(Row("T0108142", "DiscCode = 4 AND PartID = 1", true), QStringLiteral("PC 95 76 85.88"));
    }
    // "UMCode Price TaxPrice" (and SalPrice where the table has it) of a
    // row, the numbers rounded to 4 decimals as text.
    QString Row(const char* table, const char* where, bool salPrice = false)
    {
        const QString cols = salPrice ? QStringLiteral("UMCode, SalPrice, Price, TaxPrice") : QStringLiteral("UMCode, Price, TaxPrice");
        const QList<QList<Variant>> rows =
            Set().Rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(cols, QLatin1String(table), QLatin1String(where)));
        if (rows.isEmpty())
            return QStringLiteral("none");
        const QList<Variant>& r = rows.first();
        QStringList parts{r[0].IsEmpty() ? QStringLiteral("-") : r[0].ToString().trimmed()};
        for (int i = 1; i < r.size(); ++i)
            parts << (r[i].IsEmpty() ? QStringLiteral("-") : platform::Decimal::FromVariant(r[i]).Round(4).ToString());
        return parts.join(u' ');
    }
};

// The worked example to the fen, and every list's rule on one save: the
// base price from 80 to 100, 13 % output tax.
TEST_P(ItemPricingTest, AChangedBasePriceRepricesEveryList)
{
    AddListRows(1, "80");
    ASSERT_EQ(Save(1, "100", "PC", 2), QString());
    EXPECT_EQ(Row("T0108131", "PLCode = 1 AND PartID = 1"), QStringLiteral("PC 100 113"));
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT PLItem FROM T0108131 WHERE PLCode = 1 AND PartID = 1")).ToInt(), 500);
    // A break of the base list from 100, 2.5 % off.
    EXPECT_EQ(Row("T0108132", "PLCode = 1 AND PartID = 1"), QStringLiteral("PC 97.5 97.5"));
    ExpectOtherListsAt100();
}

// A discount list whose price list the item is not in still takes that
// list's ratio: a discount item and a break without a discount item,
// both of price list 7 (ratio 0.8): base 100 x 0.8 = 80.
TEST_P(ItemPricingTest, ADiscountListOfAPriceListWithoutTheItem)
{
    AddListRows(1, "80");
    Run({"INSERT INTO T0108130 (PLCode, PLName, PLDisc, RndMthd, DocStatus) VALUES (7, '0007', 0.8, 'N', 'AC')",
         "INSERT INTO T0108140 (DiscCode, DiscName, PLCode, DocStatus) VALUES (6, 'D6', 7, 'AC'), (8, 'D8', 7, 'AC')",
         "INSERT INTO T0108141 (DiscCode, PartID, DiscRat, BasePrice, UMCode, SalPrice, Price, TaxPrcnt, TaxPrice) "
         "VALUES (6, 1, 10, 0, 'PC', 1, 1, 0, 1)",
         "INSERT INTO T0108142 (DiscCode, PartID, MinQty, DiscRat, UMCode, SalPrice, Price, TaxPrcnt, TaxPrice) "
         "VALUES (8, 1, 50, 25, 'PC', 1, 1, 0, 1)"});
    ASSERT_EQ(Save(1, "100", "PC", 2), QString());
    EXPECT_EQ(Row("T0108141", "DiscCode = 6 AND PartID = 1", true), QStringLiteral("PC 80 72 72"));
    EXPECT_EQ(Row("T0108142", "DiscCode = 8 AND PartID = 1", true), QStringLiteral("PC 80 60 60"));
}

// What a save changes decides what follows, as one table: only the tax,
// only the unit, nothing, and an item not sold.
TEST_P(ItemPricingTest, OnlyAPriceOrUnitChangeReprices)
{
    struct Case {
        const char* name;
        int partID;
        const char* price;
        const char* unit;
        int taxID;
        const char* baseRow;
        const char* otherList;
    };
    const Case cases[] = {
        {"tax only", 1, "80", "PC", 3, "PC 80 87.2", "PC 1 1"},
        {"unit only", 1, "80", "BX", 2, "BX 80 90.4", "BX 72 81.36"},
        {"nothing", 1, "80", "PC", 2, "PC 80 90.4", "PC 1 1"},
        {"not sold", 2, "100", "BX", 2, "PC 80 0", "PC 1 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set().Execute(QStringLiteral("DELETE FROM T0108131"));
        Set().Execute(QStringLiteral("DELETE FROM T0108132"));
        Set().Execute(QStringLiteral("DELETE FROM T0108141"));
        Set().Execute(QStringLiteral("DELETE FROM T0108142"));
        AddListRows(c.partID, "80");
        ASSERT_EQ(Save(c.partID, c.price, c.unit, c.taxID), QString());
        const QString id = QString::number(c.partID);
        EXPECT_EQ(Row("T0108131", ("PLCode = 1 AND PartID = " + id).toUtf8().constData()), QLatin1String(c.baseRow));
        EXPECT_EQ(Row("T0108131", ("PLCode = 2 AND PartID = " + id).toUtf8().constData()), QLatin1String(c.otherList));
    }
}

// A first save makes the base row with a PLItem of its own and recomputes
// nothing else; two items get two ids.
TEST_P(ItemPricingTest, AFirstSaveAddsTheBaseRowOnly)
{
    Run({"INSERT INTO T0108131 (PLCode, PartID, DiscRat, UMCode, Price, TaxPrcnt, TaxPrice) VALUES (2, 1, 0.9, 'PC', 1, 13, 1)",
         "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, IsSale) VALUES (3, 'A003', '螺母', 'PC', 1)",
         "INSERT INTO T0101012 (SalPartID, SalUM, SalBasePrice, PartSalTaxID) VALUES (3, 'PC', 0, 2)"});
    ASSERT_EQ(Save(1, "100", "PC", 2), QString());
    ASSERT_EQ(Save(3, "", "PC", 2), QString());
    EXPECT_EQ(Row("T0108131", "PLCode = 1 AND PartID = 1"), QStringLiteral("PC 100 113"));
    EXPECT_EQ(Row("T0108131", "PLCode = 1 AND PartID = 3"), QStringLiteral("PC 0 0"));
    EXPECT_EQ(Row("T0108131", "PLCode = 2 AND PartID = 1"), QStringLiteral("PC 1 1"));
    const int first = Set().Value(QStringLiteral("SELECT PLItem FROM T0108131 WHERE PLCode = 1 AND PartID = 1")).ToInt();
    const int second = Set().Value(QStringLiteral("SELECT PLItem FROM T0108131 WHERE PLCode = 1 AND PartID = 3")).ToInt();
    EXPECT_GE(first, 10000);
    EXPECT_NE(first, second);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT ItNum FROM T0108131 WHERE PLCode = 1 AND PartID = 1")).ToInt(), first);
}

// A price list whose rounding method does not read fails only a save that
// reprices a row of that list; the item's other saves pass.
TEST_P(ItemPricingTest, AnUnreadableRoundingMethodFailsOnlyItsOwnList)
{
    Run({"INSERT INTO T0108130 (PLCode, PLName, PLDisc, RndMthd, DocStatus) VALUES (9, '0009', 1, 'x.5', 'AC')"});
    AddListRows(1, "80");
    ASSERT_EQ(Save(1, "100", "PC", 2), QString());
    EXPECT_EQ(Row("T0108131", "PLCode = 2 AND PartID = 1"), QStringLiteral("PC 90 101.7"));
    Run({"INSERT INTO T0108131 (PLCode, PartID, DiscRat, UMCode, Price, TaxPrcnt, TaxPrice) VALUES (9, 1, 1, 'PC', 1, 0, 1)"});
    EXPECT_EQ(Save(1, "110", "PC", 2), QStringLiteral("“x.5”不是有效的舍入方式"));
    EXPECT_EQ(Row("T0108131", "PLCode = 2 AND PartID = 1"), QStringLiteral("PC 90 101.7"));
}

// Two sessions saving two new sales items at once: each item gets its
// base row, with PLItems of their own.
TEST_P(ItemPricingTest, TwoSessionsTakeDistinctPLItems)
{
    Run({"INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, IsSale) VALUES (3, 'A003', '螺母', 'PC', 1)",
         "INSERT INTO T0101012 (SalPartID, SalUM, SalBasePrice, PartSalTaxID) VALUES (3, 'PC', 5, 2)"});
    QString failures[2];
    Together([&](int slot) { failures[slot] = Save(slot == 0 ? 1 : 3, slot == 0 ? "100" : "5", "PC", 2); });
    EXPECT_EQ(failures[0], QString());
    EXPECT_EQ(failures[1], QString());
    const QList<QList<Variant>> rows =
        Set().Rows(QStringLiteral("SELECT PartID, PLItem FROM T0108131 WHERE PLCode = 1 ORDER BY PartID"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_NE(rows[0][1].ToInt(), rows[1][1].ToInt());
}

// Two sessions each adding the base rows of several items in one
// transaction (as an import does, each session with its own block of
// PLItem ids) take disjoint ids; a transaction rolled back gives its block
// back, and the next save's ids still do not meet any stored one.
TEST_P(ItemPricingTest, ImportsInTwoSessionsTakeDisjointPLItems)
{
    QStringList rows;
    for (int id = 11; id <= 20; ++id) {
        rows << QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, IsSale) VALUES (%1, 'B%1', "
                               "'件%1', 'PC', 1)")
                    .arg(id)
             << QStringLiteral("INSERT INTO T0101012 (SalPartID, SalUM, SalBasePrice, PartSalTaxID) VALUES (%1, 'PC', 5, 2)")
                    .arg(id);
    }
    for (const QString& sql : std::as_const(rows))
        Run({sql.toUtf8().constData()});
    const auto saveMany = [this](QList<int> parts, bool commit) {
        auto c = Session();
        c->Call(QStringLiteral("BeginTrans"));
        QString failure;
        for (int part : parts) {
            ClientDataSet item;
            OpenOn(item, *c, QStringLiteral("QX_DMMaterielForBase"), QStringLiteral("WHERE PartID = %1").arg(part));
            item.Edit();
            item.FieldByName(QStringLiteral("SalBasePrice")).SetAsString(QStringLiteral("6"));
            item.Post();
            EXPECT_EQ(item.ApplyUpdates(0), 0);
            platform::VariantArray args{Variant(ItemPricing::ItemObjectType), Variant(part), Variant(0), Variant(QString())};
            if (c->Call(QStringLiteral("DocAfterUpdates"), args, {3}).ToInt() != 0)
                failure = args[3].ToString();
        }
        c->Call(commit && failure.isEmpty() ? QStringLiteral("CommitTrans") : QStringLiteral("RollbackTrans"));
        return failure;
    };
    QString failures[2];
    Together([&](int slot) {
        failures[slot] = saveMany(slot == 0 ? QList<int>{11, 12, 13, 14} : QList<int>{15, 16, 17, 18}, true);
    });
    EXPECT_EQ(failures[0], QString());
    EXPECT_EQ(failures[1], QString());
    EXPECT_EQ(saveMany({19}, false), QString());
    EXPECT_EQ(saveMany({19, 20}, true), QString());
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0108131 WHERE PLCode = 1 AND PartID >= 11")).ToInt(), 10);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(DISTINCT PLItem) FROM T0108131")).ToInt(),
              Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0108131")).ToInt());
}

// A failure in the last repricing step (a discount break's price beyond
// the range of money) rolls the save back whole: the item and every list
// as stored.
TEST_P(ItemPricingTest, AFailureInTheLastStepKeepsItemAndListsAsStored)
{
    AddListRows(1, "80");
    Run({"UPDATE T0108141 SET BasePrice = 900000000000 WHERE DiscCode = 4",
         "UPDATE T0108142 SET DiscRat = -1000000 WHERE DiscCode = 4"});
    EXPECT_NE(Save(1, "100", "BX", 2), QString());
    EXPECT_EQ(platform::Decimal::FromVariant(Set().Value(QStringLiteral("SELECT SalBasePrice FROM T0101012 WHERE SalPartID = 1"))).ToString(), QStringLiteral("80"));
    EXPECT_EQ(Row("T0108131", "PLCode = 1 AND PartID = 1"), QStringLiteral("PC 80 0"));
    EXPECT_EQ(Row("T0108131", "PLCode = 2 AND PartID = 1"), QStringLiteral("PC 1 1"));
    EXPECT_EQ(Row("T0108141", "DiscCode = 4 AND PartID = 1", true), QStringLiteral("PC 1 1 1"));
    // Mended, the retry goes through.
    Run({"UPDATE T0108142 SET DiscRat = 20 WHERE DiscCode = 4"});
    EXPECT_EQ(Save(1, "100", "PC", 2), QString());
    EXPECT_EQ(Row("T0108131", "PLCode = 2 AND PartID = 1"), QStringLiteral("PC 90 101.7"));
}

// The base price list's editor saves the item's base-list row through
// QX_DefPriceListIt under 8021 alone: the server follows with the item's
// SalBasePrice and every other list and discount (not the base list's own
// breaks, which the editor applies itself); a save that leaves the price
// touches nothing; a failure in the last repricing write undoes the row.
TEST_P(ItemPricingTest, ABaseListPriceSaveRepricesTheItemAndTheOtherLists)
{
    AddListRows(1, "80");
    AddClerk();
    auto c = Clerk(8021, 1);
    const auto saveBase = [&](const char* field, const char* value) {
        return Change(*c, QStringLiteral("QX_DefPriceListIt"), QStringLiteral("WHERE PLCode = 1 AND PartID = 1"),
                      SetField(field, value));
    };
    const auto basePrice = [&] {
        return platform::Decimal::FromVariant(Set().Value(QStringLiteral("SELECT SalBasePrice FROM T0101012 WHERE SalPartID = 1")))
            .ToString();
    };
    // The row's other fields alone: nothing follows.
    ASSERT_EQ(saveBase("Remark", "改备注"), QString());
    EXPECT_EQ(basePrice(), QStringLiteral("80"));
    EXPECT_EQ(Row("T0108131", "PLCode = 2 AND PartID = 1"), QStringLiteral("PC 1 1"));
    // A failure in the last write (a discount break beyond the range of
    // money): the row, the item and the lists as stored.
    Run({"UPDATE T0108141 SET BasePrice = 900000000000 WHERE DiscCode = 4",
         "UPDATE T0108142 SET DiscRat = -1000000 WHERE DiscCode = 4"});
    EXPECT_NE(saveBase("Price", "100"), QString());
    EXPECT_EQ(basePrice(), QStringLiteral("80"));
    EXPECT_EQ(Row("T0108131", "PLCode = 1 AND PartID = 1"), QStringLiteral("PC 80 0"));
    EXPECT_EQ(Row("T0108131", "PLCode = 2 AND PartID = 1"), QStringLiteral("PC 1 1"));
    Run({"UPDATE T0108141 SET BasePrice = 0 WHERE DiscCode = 4", "UPDATE T0108142 SET DiscRat = 20 WHERE DiscCode = 4"});
    // A second editor holding the row as read before the save below.
    auto other = Clerk(8021, 1);
    ClientDataSet stale;
    OpenOn(stale, *other, QStringLiteral("QX_DefPriceListIt"), QStringLiteral("WHERE PLCode = 1 AND PartID = 1"));
    // 80 -> 100: the worked example of the item save, to the fen.
    ASSERT_EQ(saveBase("Price", "100"), QString());
    EXPECT_EQ(basePrice(), QStringLiteral("100"));
    EXPECT_EQ(Row("T0108132", "PLCode = 1 AND PartID = 1"), QStringLiteral("PC 1 1"));
    ExpectOtherListsAt100();
    // The second editor's save of its stale row fails as a conflict and
    // leaves the first save's prices.
    SetField("Price", "90")(stale);
    EXPECT_NE(stale.ApplyUpdates(0), 0);
    EXPECT_EQ(basePrice(), QStringLiteral("100"));
    EXPECT_EQ(Row("T0108131", "PLCode = 2 AND PartID = 1"), QStringLiteral("PC 90 101.7"));
    // The same price again: no list is written.
    Run({"UPDATE T0108131 SET Price = 1 WHERE PLCode = 2"});
    ASSERT_EQ(saveBase("Price", "100.00"), QString());
    EXPECT_EQ(Row("T0108131", "PLCode = 2 AND PartID = 1"), QStringLiteral("PC 1 101.7"));
}

// A price list's factor or rounding method saved, or its lines: the
// discounts on that list follow (base = BasePrice, else B x PLDisc; no
// rounding method on breaks); the discounts on other lists stay.
TEST_P(ItemPricingTest, ASavedPriceListRepricesItsDiscounts)
{
    AddListRows(1, "80");
    AddClerk();
    auto c = Clerk(8020, 3);
    ASSERT_EQ(Change(*c, QStringLiteral("QX_DefPriceList"), QStringLiteral("WHERE PLCode = 2"), SetField("PLDisc", "0.8")),
              QString());
    // 80 x 0.8 = 64, 5 % off, no tax; the break 20 % off, 13 % tax.
    EXPECT_EQ(Row("T0108141", "DiscCode = 4 AND PartID = 1", true), QStringLiteral("PC 64 60.8 60.8"));
    EXPECT_EQ(Row("T0108142", "DiscCode = 4 AND PartID = 1", true), QStringLiteral("PC 64 51.2 57.86"));
    EXPECT_EQ(Row("T0108141", "DiscCode = 5 AND PartID = 1", true), QStringLiteral("PC 1 1 1"));
    // A line of the list saved: its discounts computed again.
    Run({"UPDATE T0108141 SET SalPrice = 1, Price = 1 WHERE DiscCode = 4"});
    ASSERT_EQ(Change(*c, QStringLiteral("QX_DefPriceListIt"), QStringLiteral("WHERE PLCode = 2 AND PartID = 1"),
                     SetField("DiscRat", "0.85")),
              QString());
    EXPECT_EQ(Row("T0108141", "DiscCode = 4 AND PartID = 1", true), QStringLiteral("PC 64 60.8 60.8"));
}

// An import's after-hooks, one call per item with nothing between them,
// read the items' rows ahead (runs of 1, 2, 4 ... ids); a request between
// two calls makes the next call read again. Here a batch adds the base row
// of the next item (that row is then found, updated and the other list
// repriced, not added a second time), and later an apply changes the
// sales price of an item the last run read (its row takes the new price).
TEST_P(ItemPricingTest, ARequestBetweenHookCallsReadsTheItemRowsAgain)
{
    for (int id = 21; id <= 27; ++id)
        Run({QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, IsSale) VALUES (%1, 'C%1', '件%1', "
                            "'PC', 1)").arg(id).toUtf8().constData(),
             QStringLiteral("INSERT INTO T0101012 (SalPartID, SalUM, SalBasePrice, PartSalTaxID) VALUES (%1, 'PC', 5, 2)")
                 .arg(id).toUtf8().constData()});
    Run({"INSERT INTO T0108131 (PLCode, PartID, DiscRat, UMCode, Price, TaxPrcnt, TaxPrice) VALUES (2, 23, 0.9, 'PC', 1, 13, 1)"});
    auto c = Session();
    c->Call(QStringLiteral("BeginTrans"));
    const auto price = [&c](const QString& where, const char* value) {
        ClientDataSet items;
        OpenOn(items, *c, QStringLiteral("QX_DMMaterielForBase"), where);
        for (items.First(); !items.Eof(); items.Next()) {
            items.Edit();
            items.FieldByName(QStringLiteral("SalBasePrice")).SetAsString(QLatin1String(value));
            items.Post();
        }
        return items.ApplyUpdates(0);
    };
    ASSERT_EQ(price(QStringLiteral("WHERE PartID >= 21 ORDER BY PartID"), "6"), 0);
    const auto hook = [&c](int part) {
        platform::VariantArray args{Variant(ItemPricing::ItemObjectType), Variant(part), Variant(0), Variant(QString())};
        try {
            return c->Call(QStringLiteral("DocAfterUpdates"), args, {3}).ToInt() == 0 ? QString() : args[3].ToString();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    };
    // 21 reads itself, 22 reads 22 and 23 (both without a base row).
    EXPECT_EQ(hook(21), QString());
    EXPECT_EQ(hook(22), QString());
    c->Call(QStringLiteral("ExecuteBatch"),
            {Variant(QStringLiteral("-- rights: 8021\n-- writes: T0108131\nINSERT INTO T0108131 (PLCode, PartID, PLItem, "
                                    "ItNum, DiscRat, UMCode, Price, TaxID, TaxPrcnt, TaxPrice) VALUES (1, 23, 900, 900, 1, "
                                    "'PC', 4, 2, 13, 4.52)"))});
    ASSERT_EQ(LastError(*c).toStdString(), "");
    // Read again: 23 alone, 24 and 25, then 26 to 29.
    for (int part : {23, 24, 25, 26})
        EXPECT_EQ(hook(part), QString()) << part;
    ASSERT_EQ(price(QStringLiteral("WHERE PartID = 27"), "8"), 0);
    EXPECT_EQ(hook(27), QString());
    c->Call(QStringLiteral("CommitTrans"));
    for (int part = 21; part <= 26; ++part)
        EXPECT_EQ(Row("T0108131", QStringLiteral("PLCode = 1 AND PartID = %1").arg(part).toUtf8().constData()),
                  QStringLiteral("PC 6 6.78")) << part;
    EXPECT_EQ(Row("T0108131", "PLCode = 1 AND PartID = 27"), QStringLiteral("PC 8 9.04"));
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT PLItem FROM T0108131 WHERE PLCode = 1 AND PartID = 23")).ToInt(), 900);
    // 0.9 x 6, 13 % tax: the stored 4 differed from 6, so the lists followed.
    EXPECT_EQ(Row("T0108131", "PLCode = 2 AND PartID = 23"), QStringLiteral("PC 5.4 6.1"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ItemPricingTest, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return BackendText(backendInfo.param); });

} // namespace
} // namespace tallytest
