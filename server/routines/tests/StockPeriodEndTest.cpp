// The stock period end on sessions of the in-process server, both
// backends: the costing run P0105900 on hand-computed fixtures per method,
// its scopes, refusals and rerun; the month-end close P0105911 and reopen
// P0105912 with their opening rows (T0101057) against a reference query
// after a seeded mix of runs; the stock movement's refusal of a document
// dated in a closed period; and, on PostgreSQL, runs racing each other and
// an approval.

#include "server/routines/tests/RoutinesFixture.h"

#include "platform/core/Decimal.h"
#include "server/core/rights/RightMap.h"

#include <QRandomGenerator>

using namespace tallytest;
using platform::Variant;
using platform::remote::ServerConnection;

namespace {

// One movement line with its record header (CalID = the header's entry).
struct Move {
    int objType;
    int docEntry;
    const char* date;
    int partID;
    const char* wh;
    const char* inQty;
    const char* inTotal;
    const char* outQty;
    const char* outTotal = nullptr;
    int docIt = 1;
    int docItID = 0;
    int postTag = 0;
    const char* batch = nullptr;
};

QString Sql(const char* v)
{
    return v ? QString::fromLatin1(v) : QStringLiteral("NULL");
}

class StockPeriodEnd : public RoutinesFixture {
protected:
    void SetUp() override
    {
        RoutinesFixture::SetUp();
        if (IsSkipped())
            return;
        // Ledger started in January, current in February; the inventory
        // started in February (InvNowPeriodID 2).
        Run({
            "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 2, InvStartPeriodID = 2, InvNowPeriodID = 2, "
            "KBPeriodName = '2026年第2期', KCPeriodName = '2026年第2期' WHERE DefID = 1",
            // The administrators' full right on the two run forms.
            "DELETE FROM T0010021 WHERE UserGroup = 0 AND ObjType IN (3501, 3502)",
            "INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (0, 3501, 1)",
            "INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (0, 3502, 1)"});
    }
    // Warehouse W1 costs first in, first out, W2 at the moving average.
    void Warehouses()
    {
        Run({"INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName, CoCase) VALUES (1, '01', 'W1', '原料库', 'F')",
             "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName, CoCase) VALUES (2, '01', 'W2', '成品库', 'A')"});
    }

    void Item(int partID, const char* code, const char* coCase, int isMake = 0, const char* coLevel = "W")
    {
        Set().Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, CoCase, CoLevel, IsMake) "
                                     "VALUES (?, ?, ?, 'PCS', ?, ?, ?)"),
                      {Variant(partID), Variant(QString::fromLatin1(code)), Variant(QStringLiteral("存货") + code),
                       Variant(QString::fromLatin1(coCase)), Variant(QString::fromLatin1(coLevel)), Variant(isMake)});
    }

    void Add(const std::vector<Move>& moves)
    {
        for (const Move& m : moves) {
            Set().Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, FTCode, WHCode, "
                                         "PostTag, CalID) SELECT ?, ?, ?, ?, '01', ?, ?, ? WHERE NOT EXISTS (SELECT 1 "
                                         "FROM T0101058 WHERE ObjType = ? AND DocEntry = ?)"),
                          {Variant(m.objType), Variant(m.docEntry), Variant(QStringLiteral("D%1").arg(m.docEntry)),
                           Variant(platform::DateTime::FromDate(QDate::fromString(QLatin1String(m.date), Qt::ISODate))),
                           Variant(QString::fromLatin1(m.wh)), Variant(m.postTag), Variant(m.docEntry),
                           Variant(m.objType), Variant(m.docEntry)});
            Set().Execute(
                QStringLiteral("INSERT INTO T0101059 (ObjType, DocEntry, DocIt, DocItID, CalID, PartID, FTCode, WHCode, "
                               "UMCode, BatchNo, InPackQty, InQty, InTotal, OutPackQty, OutQty, OutTotal) VALUES "
                               "(%1, %2, %3, %4, %2, %5, '01', '%6', 'PCS', %7, 0, %8, %9, 0, %10, %11)")
                    .arg(m.objType)
                    .arg(m.docEntry)
                    .arg(m.docIt)
                    .arg(m.docItID)
                    .arg(m.partID)
                    .arg(QLatin1String(m.wh))
                    .arg(m.batch ? QStringLiteral("'%1'").arg(QLatin1String(m.batch)) : QStringLiteral("NULL"),
                         Sql(m.inQty), Sql(m.inTotal), Sql(m.outQty), Sql(m.outTotal)));
        }
    }

    // The batch on the session; the session's last error (empty: it ran).
    static QString Batch(ServerConnection& c, const QString& text)
    {
        try {
            c.Call(QStringLiteral("ExecuteBatch"), {Variant(text)});
        } catch (const std::exception&) {
            // The failure is the session's last error, as the forms read it.
        }
        return LastError(c);
    }
    static QString Costing(ServerConnection& c, int period, const char* from, const char* to, int isMake = 0)
    {
        return Batch(c, QStringLiteral("exec P0105900 %1,'%2','%3',%4").arg(period).arg(QLatin1String(from), QLatin1String(to)).arg(isMake));
    }
    static QString Close(ServerConnection& c, int period, const char* from, const char* to, bool reopen = false)
    {
        return Batch(c, QStringLiteral("exec %1 %2,'%3','%4'")
                            .arg(reopen ? QStringLiteral("P0105912") : QStringLiteral("P0105911"))
                            .arg(period)
                            .arg(QLatin1String(from), QLatin1String(to)));
    }

    // A line's OutTotal (or `column`) as a decimal text, "-" for NULL.
    QString Line(int objType, int docEntry, const char* column = "OutTotal", int docItID = 0)
    {
        const Variant v = Set().Value(QStringLiteral("SELECT %1 FROM T0101059 WHERE ObjType = %2 AND DocEntry = %3 AND "
                                                     "DocItID = %4")
                                          .arg(QLatin1String(column))
                                          .arg(objType)
                                          .arg(docEntry)
                                          .arg(docItID));
        return v.IsEmpty() ? QStringLiteral("-") : platform::Decimal::FromVariant(v).ToString();
    }
    QString Dec(const QString& sql)
    {
        const Variant v = Set().Value(sql);
        return v.IsEmpty() ? QStringLiteral("-") : platform::Decimal::FromVariant(v).Round(6).ToString();
    }
    // Every costed column of the movement lines, in key order.
    QString Snapshot()
    {
        QStringList rows;
        for (const QList<Variant>& row :
             Set().Rows(QStringLiteral("SELECT InOutID, InPrice, InTotal, OutPrice, OutTotal FROM T0101059 ORDER BY InOutID"))) {
            QStringList r;
            for (int i = 0; i < 5; ++i)
                r.append(row[i].IsEmpty() ? QStringLiteral("-") : platform::Decimal::FromVariant(row[i]).ToString());
            rows.append(r.join(u' '));
        }
        return rows.join(u'\n');
    }
    // The stored openings of every period, and what the movements before
    // each stored period's first day sum to (the reference), as texts.
    QString Stored(const QString& where = QString())
    {
        QStringList rows;
        for (const QList<Variant>& row :
             Set().Rows(QStringLiteral("SELECT PeriodID, PartID, FTCode, WHCode, InitPackQty, InitQty, InitTotal "
                                       "FROM T0101057 %1 ORDER BY PeriodID, PartID, FTCode, WHCode")
                            .arg(where)))
            rows.append(QStringLiteral("%1 %2 %3/%4 %5 %6 %7")
                            .arg(row[0].ToInt())
                            .arg(row[1].ToInt())
                            .arg(row[2].ToString(), row[3].ToString(),
                                 platform::Decimal::FromVariant(row[4]).Round(6).ToString(),
                                 platform::Decimal::FromVariant(row[5]).Round(6).ToString(),
                                 platform::Decimal::FromVariant(row[6]).Round(6).ToString()));
        return rows.join(u'\n');
    }
    QString Reference()
    {
        QStringList rows;
        for (const QList<Variant>& row : Set().Rows(QStringLiteral(
                 "SELECT P.PeriodID, L.PartID, COALESCE(L.FTCode, ''), COALESCE(L.WHCode, ''), "
                 "ROUND(SUM(COALESCE(L.InPackQty, 0) - COALESCE(L.OutPackQty, 0)), 6), "
                 "ROUND(SUM(COALESCE(L.InQty, 0) - COALESCE(L.OutQty, 0)), 6), "
                 "ROUND(SUM(COALESCE(L.InTotal, 0) - COALESCE(L.OutTotal, 0)), 6) "
                 "FROM T0102000 P JOIN T0101058 H ON H.DocDate < P.PostingFrom "
                 "JOIN T0101059 L ON L.ObjType = H.ObjType AND L.DocEntry = H.DocEntry "
                 "WHERE P.PeriodID IN (SELECT DISTINCT PeriodID FROM T0101057) "
                 "GROUP BY P.PeriodID, L.PartID, COALESCE(L.FTCode, ''), COALESCE(L.WHCode, '') "
                 "ORDER BY P.PeriodID, L.PartID, COALESCE(L.FTCode, ''), COALESCE(L.WHCode, '')"))) {
            const auto d = [&](int i) { return platform::Decimal::FromVariant(row[i]).Round(6); };
            if (d(4).IsZero() && d(5).IsZero() && d(6).IsZero())
                continue;
            rows.append(QStringLiteral("%1 %2 %3/%4 %5 %6 %7")
                            .arg(row[0].ToInt())
                            .arg(row[1].ToInt())
                            .arg(row[2].ToString(), row[3].ToString(), d(4).ToString(), d(5).ToString(),
                                 d(6).ToString()));
        }
        return rows.join(u'\n');
    }
    static Outcome Of(const QString& error) { return {error.isEmpty() ? 0 : -1, error}; }
    int Option(const char* column) { return Set().Value(QStringLiteral("SELECT %1 FROM T0100000").arg(QLatin1String(column))).ToInt(); }
};

// Item 1 (moving average) in W1 and W2 with a transfer, a returned issue
// and a carried issue; item 2 (moving average) rounding halves away from
// zero; item 3 (period average) with the residue on its last issue; item 4
// (FIFO, W1's method by "W") across layers. January's receipts are the
// opening (no stored rows: the movements before February).
TEST_P(StockPeriodEnd, CostingPerMethodToTheFen)
{
    Item(1, "A1", "A");
    Item(2, "B1", "A");
    Item(3, "C1", "M");
    Item(4, "D1", "W");
    Warehouses();
    Add({{3511, 1, "2026-01-10", 1, "W1", "10", "100", nullptr},
         {3511, 1, "2026-01-10", 3, "W1", "5", "100", nullptr, nullptr, 2},
         {3511, 1, "2026-01-10", 4, "W1", "2", "20", nullptr, nullptr, 3},
         // item 1: W1 20 / 231 after the receipt
         {3511, 2, "2026-02-03", 1, "W1", "10", "131", nullptr},
         {3521, 3, "2026-02-05", 1, "W1", nullptr, nullptr, "6", "1"},           // 69.3 (a wrong stored value)
         {3503, 4, "2026-02-07", 1, "W1", nullptr, nullptr, "4"},                // 46.2 out of W1 ...
         {3503, 4, "2026-02-07", 1, "W2", "4", nullptr, nullptr, nullptr, 1, 1}, // ... into W2
         {3521, 5, "2026-02-10", 1, "W1", nullptr, nullptr, "3"},                // 34.65
         {3521, 6, "2026-02-12", 1, "W1", nullptr, nullptr, "-1"},               // back at 11.55
         {3521, 7, "2026-02-15", 1, "W2", nullptr, nullptr, "4"},                // empties W2: 46.2
         {3521, 8, "2026-02-20", 1, "W1", nullptr, nullptr, "3"},                // 92.4 x 3 / 8 = 34.65
         {3521, 9, "2026-02-25", 1, "W1", nullptr, nullptr, "1", "20", 1, 0, 1}, // carried: keeps 20
         // item 2: 3 for 10, issued one by one
         {3511, 10, "2026-02-01", 2, "W2", "3", "10", nullptr},
         {3521, 11, "2026-02-02", 2, "W2", nullptr, nullptr, "1"}, // 3.33
         {3521, 12, "2026-02-03", 2, "W2", nullptr, nullptr, "1"}, // 6.67 / 2 = 3.335 -> 3.34
         {3521, 13, "2026-02-04", 2, "W2", nullptr, nullptr, "1"}, // the rest: 3.33
         // item 3: (100 + 101) / 9 = 22.333333...
         {3511, 14, "2026-02-02", 3, "W1", "4", "101", nullptr},
         {3521, 15, "2026-02-03", 3, "W1", nullptr, nullptr, "2"}, // 44.67
         {3521, 16, "2026-02-04", 3, "W1", nullptr, nullptr, "2"}, // 44.67
         {3521, 17, "2026-02-05", 3, "W1", nullptr, nullptr, "5"}, // 111.67 - 0.01 residue
         // item 4: 2 at 10, then 3 at 12, 2 at 15
         {3511, 18, "2026-02-02", 4, "W1", "3", "36", nullptr},
         {3521, 19, "2026-02-05", 4, "W1", nullptr, nullptr, "4"}, // 20 + 24
         {3511, 20, "2026-02-06", 4, "W1", "2", "30", nullptr},
         {3521, 21, "2026-02-08", 4, "W1", nullptr, nullptr, "2"}}); // 12 + 15
    Run({
        "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, InvAvgValue) "
        "VALUES (1, '01', 'W1', 'PCS', 4, 0, 0)",
        "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, InvAvgValue) "
        "VALUES (1, '01', 'W2', 'PCS', 0, 7, 0)",
        "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTAvgPrice, FTAvgValue) VALUES (1, '01', 'PCS', 4, 0, 0)"});
    auto c = Session();
    ASSERT_EQ(Costing(*c, 2, "2026-02-01", "2026-02-28"), QString());

    const std::vector<std::tuple<int, int, const char*, const char*, int>> expected{
        {3521, 3, "OutTotal", "69.3", 0}, {3521, 3, "OutPrice", "11.55", 0}, {3503, 4, "OutTotal", "46.2", 0}, {3503, 4, "InTotal", "46.2", 1}, {3503, 4, "InPrice", "11.55", 1}, {3521, 5, "OutTotal", "34.65", 0}, {3521, 6, "OutTotal", "-11.55", 0}, {3521, 7, "OutTotal", "46.2", 0}, {3521, 8, "OutTotal", "34.65", 0}, {3521, 9, "OutTotal", "20", 0}, {3521, 11, "OutTotal", "3.33", 0}, {3521, 12, "OutTotal", "3.34", 0}, {3521, 13, "OutTotal", "3.33", 0}, {3521, 15, "OutTotal", "44.67", 0}, {3521, 15, "OutPrice", "22.335", 0}, {3521, 16, "OutTotal", "44.67", 0}, {3521, 17, "OutTotal", "111.66", 0}, {3521, 19, "OutTotal", "44", 0}, {3521, 21, "OutTotal", "27", 0}, {3521, 21, "OutPrice", "13.5", 0}};
    for (const auto& [type, entry, column, value, side] : expected)
        EXPECT_EQ(Line(type, entry, column, side), QLatin1String(value)) << type << "/" << entry << " " << column;

    // The identity per unit in quantity and value; empty units at 0.
    const auto closing = [&](const char* what, int part, const char* wh) {
        return Dec(QStringLiteral("SELECT SUM(COALESCE(In%1, 0) - COALESCE(Out%1, 0)) FROM T0101059 WHERE PartID = %2 "
                                  "AND WHCode = '%3'")
                       .arg(QLatin1String(what))
                       .arg(part)
                       .arg(QLatin1String(wh)));
    };
    EXPECT_EQ(closing("Qty", 1, "W1"), QStringLiteral("4"));
    EXPECT_EQ(closing("Total", 1, "W1"), QStringLiteral("37.75")); // 100 + 131 - 69.3 - 46.2 - 34.65 + 11.55 - 34.65 - 20
    EXPECT_EQ(closing("Total", 1, "W2"), QStringLiteral("0"));
    EXPECT_EQ(closing("Total", 2, "W2"), QStringLiteral("0"));
    EXPECT_EQ(closing("Total", 3, "W1"), QStringLiteral("0"));
    EXPECT_EQ(closing("Total", 4, "W1"), QStringLiteral("15"));
    // The stock rows: value = opening + lines, price = value / quantity.
    EXPECT_EQ(Dec("SELECT InvAvgValue FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'"), QStringLiteral("37.75"));
    EXPECT_EQ(Dec("SELECT InvAvgPrice FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'"), QStringLiteral("9.4375"));
    EXPECT_EQ(Dec("SELECT InvAvgValue FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W2'"), QStringLiteral("0"));
    EXPECT_EQ(Dec("SELECT InvAvgPrice FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W2'"), QStringLiteral("7"));
    EXPECT_EQ(Dec("SELECT FTAvgValue FROM T0101015 WHERE FTPartID = 1"), QStringLiteral("37.75"));

    // A rerun on unchanged data changes nothing.
    const QString before = Snapshot();
    ASSERT_EQ(Costing(*c, 2, "2026-02-01", "2026-02-28"), QString());
    EXPECT_EQ(Snapshot(), before);
}

// More changed lines and stock rows than one block of the run's writes
// (they go to the database in blocks): 4 100 items at the moving average,
// each receiving 4 for its id in value and issuing 1, so every issue costs
// id / 4 and every warehouse and site row ends at 3/4 of the id. None is
// lost or written twice at a block's edge, and a rerun keeps every line.
TEST_P(StockPeriodEnd, EveryLineAndStockRowOfManyBlocksIsWritten)
{
    constexpr int Items = 4100;
    Warehouses();
    const QString series =
        QStringLiteral("WITH g (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ").arg(Items);
    const auto insert = [&](const QString& into, const QString& select, const QList<Variant>& params = {}) {
        Set().Execute(QStringLiteral("%1INSERT INTO %2 %3 FROM g").arg(series, into, select), params);
    };
    insert(QStringLiteral("T0101010 (PartID, PartCode, PartDesc, UMCode, CoCase, CoLevel, IsMake)"),
           QStringLiteral("SELECT n, 'P' + CAST(n AS nvarchar(10)), 'P' + CAST(n AS nvarchar(10)), 'PCS', 'A', 'W', 0"));
    insert(QStringLiteral("T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, InvAvgValue)"),
           QStringLiteral("SELECT n, '01', 'W2', 'PCS', 3, 0, 0"));
    insert(QStringLiteral("T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTAvgPrice, FTAvgValue)"),
           QStringLiteral("SELECT n, '01', 'PCS', 3, 0, 0"));
    for (const auto& [type, day] : {std::pair{3511, 2}, std::pair{3521, 3}}) {
        const Variant date(platform::DateTime::FromDate(QDate(2026, 2, day)));
        insert(QStringLiteral("T0101058 (ObjType, DocEntry, DocNum, DocDate, FTCode, WHCode, PostTag, CalID)"),
               QStringLiteral("SELECT %1, n, 'D' + CAST(n AS nvarchar(10)), ?, '01', 'W2', 0, n").arg(type), {date});
        insert(QStringLiteral("T0101059 (ObjType, DocEntry, DocIt, DocItID, CalID, PartID, FTCode, WHCode, UMCode, "
                              "InQty, InTotal, OutQty)"),
               type == 3511 ? QStringLiteral("SELECT 3511, n, 1, 0, n, n, '01', 'W2', 'PCS', 4, n, NULL")
                            : QStringLiteral("SELECT 3521, n, 1, 0, n, n, '01', 'W2', 'PCS', NULL, NULL, 1"));
    }
    auto c = Session();
    ASSERT_EQ(Costing(*c, 2, "2026-02-01", "2026-02-28"), QString());
    const auto count = [&](const char* sql) { return Set().Value(QString::fromLatin1(sql)).ToInt(); };
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0101059 WHERE ObjType = 3521 AND OutTotal * 4 = PartID AND OutPrice * 4 = PartID"),
              Items);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0101013 WHERE InvAvgValue * 4 = InvPartID * 3 AND InvAvgPrice * 4 = InvPartID"),
              Items);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0101015 WHERE FTAvgValue * 4 = FTPartID * 3 AND FTAvgPrice * 4 = FTPartID"),
              Items);
    const QString before = Snapshot();
    ASSERT_EQ(Costing(*c, 2, "2026-02-01", "2026-02-28"), QString());
    EXPECT_EQ(Snapshot(), before);
}

// The two scopes never overlap: the self-made item's issue stays as it was
// until the run with flag 1 costs it, which leaves the others alone. A
// site-level item is one unit over its warehouses.
TEST_P(StockPeriodEnd, ScopesAreDisjointAndSiteUnitsSpanWarehouses)
{
    Item(1, "A1", "A", 0, "F");
    Item(2, "M1", "A", 1);
    Add({{3511, 1, "2026-02-01", 1, "W1", "2", "10", nullptr},
         {3511, 2, "2026-02-01", 1, "W2", "2", "30", nullptr},
         {3521, 3, "2026-02-02", 1, "W1", nullptr, nullptr, "3"}, // site average 10
         {3517, 4, "2026-02-01", 2, "W1", "5", "50", nullptr},
         {3521, 5, "2026-02-03", 2, "W1", nullptr, nullptr, "1", "7"}});
    auto c = Session();
    ASSERT_EQ(Costing(*c, 2, "2026-02-01", "2026-02-28", 0), QString());
    EXPECT_EQ(Line(3521, 3), QStringLiteral("30"));
    EXPECT_EQ(Line(3521, 5), QStringLiteral("7"));
    ASSERT_EQ(Costing(*c, 2, "2026-02-01", "2026-02-28", 1), QString());
    EXPECT_EQ(Line(3521, 5), QStringLiteral("10"));
    EXPECT_EQ(Line(3521, 3), QStringLiteral("30"));
}

// Batch FIFO and specific identification take each allocation at its
// stock-in record's receipt price; batch average averages per batch.
TEST_P(StockPeriodEnd, BatchMethodsFollowTheBatchRecords)
{
    Item(1, "F1", "BF");
    Item(2, "V1", "V");
    Item(3, "G1", "BA");
    Add({{3511, 1, "2026-02-01", 1, "W1", "5", "50", nullptr, nullptr, 1, 0, 0, "L1"},
         {3511, 2, "2026-02-02", 1, "W1", "5", "80", nullptr, nullptr, 1, 0, 0, "L2"},
         {3521, 3, "2026-02-03", 1, "W1", nullptr, nullptr, "3", nullptr, 1, 0, 0, "L2"}, // 3 of L2: 48
         {3511, 4, "2026-02-01", 2, "W1", "2", "20", nullptr},
         {3511, 5, "2026-02-02", 2, "W1", "2", "40", nullptr},
         {3521, 6, "2026-02-03", 2, "W1", nullptr, nullptr, "2"}, // 1 of each: 30
         {3511, 7, "2026-02-01", 3, "W1", "2", "20", nullptr, nullptr, 1, 0, 0, "X"},
         {3511, 8, "2026-02-02", 3, "W1", "2", "40", nullptr, nullptr, 1, 0, 0, "Y"},
         {3521, 9, "2026-02-03", 3, "W1", nullptr, nullptr, "1", nullptr, 1, 0, 0, "Y"}}); // 20
    Run({
        "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, ItID, PartID, Qty, Bearing) VALUES "
        "(1, 3511, 1, 1, 1, 5, 'A'), (2, 3511, 2, 1, 1, 5, 'A'), (3, 3521, 3, 1, 1, 3, 'D'), "
        "(4, 3511, 4, 1, 2, 2, 'A'), (5, 3511, 5, 1, 2, 2, 'A'), (6, 3521, 6, 1, 2, 2, 'D')",
        "INSERT INTO T0101071 (BatchRecID, BatchDocID, Qty, OpenQty, Price) VALUES "
        "(1, 1, 5, 5, 10), (2, 2, 5, 2, 16), (3, 4, 2, 1, 10), (4, 5, 2, 1, 20)",
        "INSERT INTO T0101072 (BatchRecID, BatchDocID, BatchOutDoc, OutQty) VALUES (2, 2, 3, 3), (3, 4, 6, 1), (4, 5, 6, 1)"});
    auto c = Session();
    ASSERT_EQ(Costing(*c, 2, "2026-02-01", "2026-02-28"), QString());
    EXPECT_EQ(Line(3521, 3), QStringLiteral("48"));
    EXPECT_EQ(Line(3521, 6), QStringLiteral("30"));
    EXPECT_EQ(Line(3521, 9), QStringLiteral("20"));
}

// Refusals change nothing: a period not due, other dates, no full right
// on 3501, an unknown method (named with its item) and a failure after
// lines were costed; a read-only session's close is refused by the routine.
TEST_P(StockPeriodEnd, RefusalsChangeNothing)
{
    Item(1, "A1", "A");
    Item(2, "Z1", "X");
    Add({{3511, 1, "2026-02-01", 1, "W1", "2", "10", nullptr},
         {3521, 2, "2026-02-02", 1, "W1", nullptr, nullptr, "1", "1"},
         {3511, 3, "2026-02-01", 2, "W1", "2", "10", nullptr},
         {3521, 4, "2026-02-09", 2, "W1", nullptr, nullptr, "1", "1"}});
    const QString before = Snapshot();
    auto c = Session();
    EXPECT_EQ(Costing(*c, 3, "2026-03-01", "2026-03-31"), QStringLiteral("显示会计期间不可进行存货核算。"));
    EXPECT_EQ(Costing(*c, 2, "2026-02-01", "2026-02-27"), QStringLiteral("显示会计期间不可进行存货核算。"));
    EXPECT_EQ(Costing(*c, 2, "2026-02-01", "2026-02-28"),
              QStringLiteral("存货“Z1 存货Z1”的计价方法“X”无效，不能进行存货核算。"));
    EXPECT_EQ(Snapshot(), before);
    AddClerk();
    auto reader = Clerk(3501, 2);
    EXPECT_EQ(Costing(*reader, 2, "2026-02-01", "2026-02-28"), RightMap::RefusalText());
    auto closer = Clerk(3502, 2);
    EXPECT_EQ(Close(*closer, 2, "2026-02-01", "2026-02-28"), RightMap::RefusalText());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Option("InvNowPeriodID"), 2);
    EXPECT_EQ(Stock("COUNT(*)", "T0101057"), QStringLiteral("0"));
    // The ledger not started: nothing is due.
    Run({"UPDATE T0101010 SET CoCase = 'A' WHERE PartID = 2", "UPDATE T0100000 SET GLStartPeriodID = 0 WHERE DefID = 1"});
    EXPECT_EQ(Costing(*c, 2, "2026-02-01", "2026-02-28"), QStringLiteral("显示会计期间不可进行存货核算。"));
    Run({"UPDATE T0100000 SET GLStartPeriodID = 1 WHERE DefID = 1"});
    // A failure after the lines were costed (the site rows cannot be
    // read) leaves them as they were: the run is one transaction.
    Run({"DROP TABLE T0101015"});
    EXPECT_FALSE(Costing(*c, 2, "2026-02-01", "2026-02-28").isEmpty());
    EXPECT_EQ(Snapshot(), before);
}

// The close writes the next period's opening (and its own from the
// movements before it), marks the period and moves the current period
// on; the reopen undoes exactly that; close, reopen, close gives the same
// rows. A wrong reopen and a close of a period not current are refused.
TEST_P(StockPeriodEnd, CloseAndReopenKeepTheOpeningRows)
{
    Item(1, "A1", "A");
    Item(2, "B1", "A");
    Add({{3511, 1, "2026-01-10", 1, "W1", "10", "100", nullptr},
         {3511, 2, "2026-02-03", 1, "W1", "5", "60", nullptr},
         {3521, 3, "2026-02-05", 1, "W1", nullptr, nullptr, "3", "30"},
         {3511, 4, "2026-02-06", 2, "W2", "1", "5", nullptr},
         {3521, 5, "2026-02-07", 2, "W2", nullptr, nullptr, "1", "5"}, // all zero: no row
         {3511, 6, "2026-03-02", 1, "W2", "1", "9", nullptr}});
    auto c = Session();
    EXPECT_EQ(Close(*c, 3, "2026-03-01", "2026-03-31"), QStringLiteral("显示会计期间不可进行库存月末结账。"));
    EXPECT_EQ(Close(*c, 2, "2026-02-01", "2026-02-28", true), QStringLiteral("显示会计期间不可进行库存月末反结账。"));
    ASSERT_EQ(Close(*c, 2, "2026-02-01", "2026-02-28"), QString());
    EXPECT_EQ(Stored(), QStringLiteral("2 1 01/W1 0 10 100\n3 1 01/W1 0 12 130"));
    EXPECT_EQ(Stored(), Reference());
    EXPECT_EQ(Option("InvNowPeriodID"), 3);
    EXPECT_EQ(Stock("KCPeriodName", "T0100000"), QStringLiteral("2026年第3期"));
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT InvPost FROM T0102000 WHERE PeriodID = 2")).ToInt(), 1);
    platform::ClientDataSet info;
    OpenOn(info, *c, QStringLiteral("QX_SysInitInfo"), QString());
    EXPECT_EQ(info.FieldByName(QStringLiteral("KCPostingFrom")).AsDateTime().Date(), QDate(2026, 3, 1));
    // Closed periods refuse being closed again and costing skips them.
    EXPECT_EQ(Close(*c, 2, "2026-02-01", "2026-02-28"), QStringLiteral("显示会计期间不可进行库存月末结账。"));
    EXPECT_EQ(Costing(*c, 2, "2026-02-01", "2026-02-28"), QStringLiteral("显示会计期间不可进行存货核算。"));

    // The forms may name their right in the batch.
    ASSERT_EQ(Batch(*c, QStringLiteral("-- rights: 3502\nexec P0105911 3,'2026-03-01','2026-03-31'")), QString());
    const QString twoClosed = Stored();
    EXPECT_EQ(twoClosed, Reference());
    EXPECT_EQ(Close(*c, 2, "2026-02-01", "2026-02-28", true), QStringLiteral("显示会计期间不可进行库存月末反结账。"));
    ASSERT_EQ(Close(*c, 3, "2026-03-01", "2026-03-31", true), QString());
    EXPECT_EQ(Stored(), QStringLiteral("2 1 01/W1 0 10 100\n3 1 01/W1 0 12 130"));
    ASSERT_EQ(Close(*c, 3, "2026-03-01", "2026-03-31"), QString());
    EXPECT_EQ(Stored(), twoClosed);
    ASSERT_EQ(Close(*c, 3, "2026-03-01", "2026-03-31", true), QString());
    ASSERT_EQ(Close(*c, 2, "2026-02-01", "2026-02-28", true), QString());
    EXPECT_EQ(Stored(), QString());
    EXPECT_EQ(Option("InvNowPeriodID"), 2);
    EXPECT_EQ(Stock("KCPeriodName", "T0100000"), QStringLiteral("2026年第2期"));
    EXPECT_EQ(Stock("COUNT(*)", "T0102000 WHERE InvPost = 1"), QStringLiteral("0"));
    // The last period has no next one.
    Run({"UPDATE T0100000 SET InvNowPeriodID = 12 WHERE DefID = 1"});
    EXPECT_EQ(Close(*c, 12, "2026-12-01", "2026-12-31"), QStringLiteral("没有下一会计期间，不能进行库存月末结账。"));
}

// A document dated in a closed stock period is refused by the movement of
// its approval (the other stock issue through its providers and hook);
// reopened, the same approval goes through.
TEST_P(StockPeriodEnd, ApprovalInAClosedPeriodIsRefused)
{
    AddItemsAndStock();
    Run({"UPDATE T0100000 SET InvNowPeriodID = 3 WHERE DefID = 1"});
    auto c = Session();
    ASSERT_EQ(Close(*c, 3, "2026-03-01", "2026-03-31"), QString());
    const Outcome refused = SaveIssue(*c, 3521, 40, "AC", {{1, "1", "PCS"}}, true, 0);
    EXPECT_EQ(refused.result, -1);
    EXPECT_EQ(refused.errorText, QStringLiteral("单据日期所在库存期间已结账。"));
    EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), 60);
    ASSERT_EQ(Close(*c, 3, "2026-03-01", "2026-03-31", true), QString());
    EXPECT_EQ(SaveIssue(*c, 3521, 40, "AC", {{1, "1", "PCS"}}, true, 0).result, 0);
    EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), 59);
}

// A seeded mix of new movements (in open periods), price changes,
// costings, closes and reopens: every stored period's opening equals the
// movements before its first day after each step.
TEST_P(StockPeriodEnd, RandomMixKeepsTheOpeningsEqualToTheMovements)
{
    Item(1, "A1", "A");
    Item(2, "B1", "F");
    Item(3, "C1", "M");
    auto c = Session();
    QRandomGenerator random(122);
    int entry = 100;
    const auto period = [&](int id) {
        return std::pair{QDate(2026, id, 1).toString(Qt::ISODate).toLatin1(),
                         QDate(2026, id, 1).addMonths(1).addDays(-1).toString(Qt::ISODate).toLatin1()};
    };
    for (int step = 0; step < 40; ++step) {
        const int now = Option("InvNowPeriodID");
        const auto [from, to] = period(now);
        switch (random.bounded(6)) {
        case 0:
        case 1: {
            const int month = std::min(12, now + int(random.bounded(2)));
            const QByteArray date = QDate(2026, month, 1 + int(random.bounded(27))).toString(Qt::ISODate).toLatin1();
            const int part = 1 + int(random.bounded(3));
            const QByteArray qty = QByteArray::number(1 + random.bounded(5));
            const QByteArray total = QByteArray::number(int(random.bounded(1000))) + ".5";
            const bool in = random.bounded(3) != 0;
            ++entry;
            Add({{in ? 3511 : 3521, entry, date.constData(), part, random.bounded(2) ? "W1" : "W2",
                  in ? qty.constData() : nullptr, in ? total.constData() : nullptr, in ? nullptr : qty.constData()}});
            break;
        }
        case 2:
            Set().Execute(QStringLiteral("UPDATE T0101059 SET InTotal = InTotal + 1 WHERE InQty > 0 AND DocEntry = ("
                                         "SELECT MAX(L.DocEntry) FROM T0101059 L JOIN T0101058 H ON H.ObjType = L.ObjType "
                                         "AND H.DocEntry = L.DocEntry WHERE H.DocDate >= ?)"),
                          {Variant(platform::DateTime::FromDate(QDate(2026, now, 1)))});
            break;
        case 3:
            EXPECT_EQ(Costing(*c, now, from.constData(), to.constData()), QString());
            break;
        case 4:
            EXPECT_EQ(Close(*c, now, from.constData(), to.constData()), QString());
            break;
        default:
            if (now > 2) {
                const auto [pf, pt] = period(now - 1);
                EXPECT_EQ(Close(*c, now - 1, pf.constData(), pt.constData(), true), QString());
            }
        }
        ASSERT_EQ(Stored(), Reference()) << "step " << step;
    }
}

// Runs racing each other (PostgreSQL: row locks; SQLite's one write lock
// orders them the same way).
class StockPeriodEndRace : public StockPeriodEnd {
protected:
    void SetUp() override
    {
        StockPeriodEnd::SetUp();
        if (IsSkipped())
            return;
        Item(1, "A1", "A");
        Add({{3511, 1, "2026-01-10", 1, "W1", "10", "100", nullptr},
             {3511, 2, "2026-02-03", 1, "W1", "5", "60", nullptr},
             {3521, 3, "2026-02-05", 1, "W1", nullptr, nullptr, "3"}});
    }
};

TEST_P(StockPeriodEndRace, TwoClosesGiveOneCloseAndOneRefusal)
{
    const auto outcomes = RunTogether([](ServerConnection& c, int) { return Of(Close(c, 2, "2026-02-01", "2026-02-28")); });
    EXPECT_EQ((outcomes[0].result == 0) + (outcomes[1].result == 0), 1);
    EXPECT_EQ(outcomes[0].errorText + outcomes[1].errorText, QStringLiteral("显示会计期间不可进行库存月末结账。"));
    EXPECT_EQ(Option("InvNowPeriodID"), 3);
    EXPECT_EQ(Stored(), Reference());
}

// Costing and close at once: the costing runs before the close (whose
// opening then holds the costed values) or is refused after it.
TEST_P(StockPeriodEndRace, CostingAndCloseRunOneAfterTheOther)
{
    const auto outcomes = RunTogether([](ServerConnection& c, int slot) {
        return Of(slot == 0 ? Costing(c, 2, "2026-02-01", "2026-02-28") : Close(c, 2, "2026-02-01", "2026-02-28"));
    });
    EXPECT_EQ(outcomes[1].result, 0) << outcomes[1].errorText.toStdString();
    if (outcomes[0].result == 0) {
        EXPECT_EQ(Line(3521, 3), QStringLiteral("32")); // 3 x 160 / 15
        EXPECT_EQ(Stored(QStringLiteral("WHERE PeriodID = 3")), QStringLiteral("3 1 01/W1 0 12 128"));
    } else {
        EXPECT_EQ(outcomes[0].errorText, QStringLiteral("显示会计期间不可进行存货核算。"));
        EXPECT_EQ(Line(3521, 3), QStringLiteral("-"));
    }
    EXPECT_EQ(Stored(), Reference());
}

// An approval dated in the period being closed commits before the close
// or is refused after it; nothing else.
TEST_P(StockPeriodEnd, AnApprovalRacingACloseCommitsFirstOrIsRefused)
{
    AddItemsAndStock();
    Run({"UPDATE T0100000 SET InvNowPeriodID = 3 WHERE DefID = 1"});
    const auto outcomes = RunTogether([](ServerConnection& c, int slot) {
        return slot == 0 ? SaveIssue(c, 3521, 50, "AC", {{1, "1", "PCS"}}, true, 0)
                         : Of(Close(c, 3, "2026-03-01", "2026-03-31"));
    });
    EXPECT_EQ(outcomes[1].result, 0) << outcomes[1].errorText.toStdString();
    if (outcomes[0].result == 0) {
        EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), 59);
    } else {
        EXPECT_EQ(outcomes[0].errorText, QStringLiteral("单据日期所在库存期间已结账。"));
        EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), 60);
    }
}

// A ledger run holding the period-end lock (the option row's no-op
// UPDATE its close begins with) keeps a stock close waiting until it ends.
TEST_P(StockPeriodEndRace, ALedgerCloseAndAStockCloseFinishOneAfterTheOther)
{
    auto ledger = Session();
    ledger->Call(QStringLiteral("BeginTrans"));
    ASSERT_EQ(Batch(*ledger, QStringLiteral("-- writes: T0100000\n"
                                            "UPDATE T0100000 SET GLNowPeriodID = GLNowPeriodID WHERE DefID = 1\n")),
              QString());
    auto stock = Session();
    std::atomic<bool> done{false};
    QString error;
    std::unique_ptr<QThread> run(QThread::create([&] {
        error = Close(*stock, 2, "2026-02-01", "2026-02-28");
        done = true;
    }));
    run->start();
    QThread::msleep(300);
    EXPECT_FALSE(done.load());
    ledger->Call(QStringLiteral("CommitTrans"));
    run->wait();
    EXPECT_EQ(error, QString());
    EXPECT_EQ(Option("InvNowPeriodID"), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, StockPeriodEndRace, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

INSTANTIATE_TEST_SUITE_P(Backends, StockPeriodEnd, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
