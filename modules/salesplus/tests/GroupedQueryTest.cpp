// The grouped query engine over the sales detail provider of deliveries, on
// both backends: the switch table, the key comparison under the server's
// grouping rule, sums to the fen, the number of server calls and the rights.

#include "modules/querykit/GroupedQuery.h"
#include "modules/salesplus/tests/SalesPlusFixture.h"

#include "framework/QXDllExportHelpers.h"

#include <QRegularExpression>

namespace salesplustest {
namespace {

using querykit::GroupRun;
using querykit::GroupSpec;

// Deliveries of their own (documents 31..36, all approved, March 2026):
// customer "a01" and "A01 " (one group under the text rule), a customer
// without a code, salesperson 张三 (E01), one with an empty code (E00) and
// none; a customer-group change (7 to 8) under "A01 ".
class GroupedQueryTest : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (3, '', '无名')"));
        Execute(QStringLiteral("INSERT INTO T0108011 (CustGroupID, CustGroupName) VALUES (7, '甲组'), (8, '乙组')"));
        const QString header = QStringLiteral(
            "INSERT INTO T0810200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCustName, "
            "CustGroupID, SpID, DocCur) VALUES (%1, 8102, '%2', '%3', 'AC', NULL, %4, '%5', %6, %7, 'RMB')");
        struct Doc {
            int entry;
            const char* num;
            const char* date;
            const char* cust;
            const char* name;
            const char* group;
            const char* sp;
        };
        const Doc docs[] = {
            {31, "D31", "2026-03-05", "'a01'", "甲", "7", "1"},   {32, "D32", "2026-03-06", "'A01 '", "甲", "7", "NULL"},
            {33, "D33", "2026-03-07", "'A01 '", "甲", "8", "3"},  {34, "D34", "2026-03-08", "'B02'", "乙", "8", "1"},
            {35, "D35", "2026-03-09", "'B02'", "乙", "8", "3"},   {36, "D36", "2026-03-10", "NULL", "散", "NULL", "NULL"},
        };
        for (const Doc& d : docs)
            Execute(header.arg(d.entry)
                        .arg(QLatin1String(d.num), QLatin1String(d.date), QLatin1String(d.cust),
                             QString::fromUtf8(d.name), QLatin1String(d.group), QLatin1String(d.sp)));
        // Two lines each, amounts with fen and a sixth decimal.
        const QString line = QStringLiteral(
            "INSERT INTO T0810220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, Qty, Price, ItTotal, ItTotalFC, "
            "ItStatus) VALUES (%1, %2, %2, 1, 'A01', '螺栓', 1, %3, %3, %3, 'N')");
        for (const Doc& d : docs)
            for (int it = 1; it <= 2; ++it)
                Execute(line.arg(d.entry).arg(it).arg(QStringLiteral("%1.%2").arg(d.entry * it).arg(it * 7 + 10)));
        LogInWith(8174);
    }
    bool IsSkipped() const { return ::testing::Test::IsSkipped(); }
    void LogInWith(int type)
    {
        Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = ?"),
                     {Variant(tallytest::PluginFixture::UserGroup), Variant(type)});
        env->GrantRight(type, 1);
        LogIn(1);
    }

    static constexpr const char* Where = "WHERE (1 = 1) AND (DocDate >= '2026-03-05' AND DocDate <= '2026-03-31')";

    std::unique_ptr<platform::ClientDataSet> Lines(const QStringList& levels)
    {
        QString order = levels.join(u',');
        order += (order.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("DocDate, DocNum, ItNum");
        return Read(QStringLiteral("QX_SAlDetailForDelivery"), QLatin1String(Where) + QStringLiteral(" ORDER BY ") + order);
    }

    querykit::GroupResult Merge(platform::ClientDataSet& data, const QStringList& levels, bool multi, bool titles,
                                bool sums)
    {
        GroupRun run{levels, QStringLiteral("QX_SAlDetailForDelivery"), QLatin1String(Where), multi, titles, sums};
        return querykit::MergeGroups(data, total, Spec(), run, querykit::ServerReportFetch(),
                                     [] { return QXDllExport::GetServerErrorText(); });
    }
    static GroupSpec Spec()
    {
        GroupSpec spec;
        spec.items = querykit::SalesGroupItems();
        spec.averaged = {QStringLiteral("PRICE"), QStringLiteral("PRICEFC")};
        return spec;
    }

    // "type:key/label" per row for the compared fields.
    static QStringList Shape(platform::ClientDataSet& ds, const QStringList& fields)
    {
        QStringList rows;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList parts{ds.FieldByName(QStringLiteral("DataType")).AsString()};
            for (const QString& f : fields)
                parts << ds.FieldByName(f).AsString();
            rows << parts.join(u'|');
        }
        return rows;
    }

    platform::ClientDataSet total;
};

TEST_P(GroupedQueryTest, SwitchTable)
{
    struct Case {
        const char* name;
        QStringList levels;
        bool multi, titles, sums;
        QStringList fields;
        QStringList expected;   // rows with DataType != 0, in order, as Shape shows them
    };
    const QString sub = QStringLiteral("小计");
    const Case cases[] = {
        {"all off", {QStringLiteral("CustCode")}, false, false, false, {QStringLiteral("DocCustName")},
         {QStringLiteral("1000|累计")}},
        {"sums, two levels, last only", {QStringLiteral("CustCode"), QStringLiteral("SpCode")}, false, false, true,
         {QStringLiteral("DocNum"), QStringLiteral("SpName")},
         // groups (NULL cust), (a01: E01, NULL sp, ''), (B02: E01, '')
         {}},
        {"customer then salesperson, both on", {QStringLiteral("CustCode"), QStringLiteral("SpCode")}, true, false, true,
         {QStringLiteral("DocNum"), QStringLiteral("SpName")}, {}},
        {"no levels", {}, false, true, true, {QStringLiteral("PartDesc"), QStringLiteral("DocCustName")},
         {QStringLiteral("1000|累计|")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = Lines(c.levels);
        ASSERT_EQ(data->RecordCount(), 12);
        const auto result = Merge(*data, c.levels, c.multi, c.titles, c.sums);
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        const int shownLevels = c.levels.isEmpty() ? 0 : c.multi ? int(c.levels.size()) : 1;
        EXPECT_EQ(result.fetches, shownLevels + 1);
        QStringList groups;
        for (const QString& row : Shape(*data, c.fields))
            if (!row.startsWith(QStringLiteral("0|")))
                groups << row;
        ASSERT_FALSE(groups.isEmpty());
        EXPECT_EQ(groups.last().section(u'|', 0, 0), QStringLiteral("1000"));
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(groups, c.expected);
        }
        if (c.sums && c.levels.size() == 2 && !c.multi) {
            // Only level-2 subtotals, labelled in DocNum; the customer "a01"
            // and "A01 " are one group, so its three salespersons (E01, none,
            // empty) give three subtotals; NULL customer one; B02 two.
            QStringList expected;
            for (int i = 0; i < 6; ++i)
                expected << QStringLiteral("2|小计|");
            for (QString& g : groups)
                g = g.section(u'|', 0, 1) + u'|';
            expected << QStringLiteral("1000||");
            EXPECT_EQ(groups, expected);
        }
        if (c.sums && c.multi) {
            // A customer change closes the salesperson (小计 in DocNum) and
            // then the customer (小计 in SpName).
            const int at = int(groups.indexOf(QRegularExpression(QStringLiteral("^1\\|.*"))));
            ASSERT_GT(at, 0);
            EXPECT_TRUE(groups[at - 1].startsWith(QStringLiteral("2|") + sub));
            EXPECT_EQ(groups[at].section(u'|', 2, 2), sub);
        }
    }
}

TEST_P(GroupedQueryTest, SubtotalsLandOnTheirGroupsToTheFen)
{
    const QStringList levels{QStringLiteral("CustCode"), QStringLiteral("CustGroupID"), QStringLiteral("SpCode")};
    auto data = Lines(levels);
    const auto result = Merge(*data, levels, true, true, true);
    EXPECT_EQ(result.fetches, 4);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // Walk: each subtotal of level L equals the sum of the detail rows since
    // the title of its group (kept per level), in fen.
    qint64 open[4] = {0, 0, 0, 0};
    qint64 all = 0;
    int subtotals[4] = {0, 0, 0, 0};
    int titlesSeen = 0;
    const auto fen = [](const platform::Field& f) { return qint64(std::llround(f.AsFloat() * 100)); };
    for (data->First(); !data->Eof(); data->Next()) {
        const int type = data->FieldByName(QStringLiteral("DataType")).AsInteger();
        const platform::Field& amount = data->FieldByName(QStringLiteral("ItTotal"));
        if (type == 0) {
            for (qint64& o : open)
                o += fen(amount);
            all += fen(amount);
        } else if (type < 0) {
            open[-type] = 0;
            ++titlesSeen;
            EXPECT_TRUE(data->FieldByName(QStringLiteral("IncludeTax")).AsString() == QStringLiteral("False") ||
                        !data->FieldByName(QStringLiteral("IncludeTax")).Value().ToBool());
        } else if (type < 1000) {
            ++subtotals[type];
            EXPECT_EQ(fen(amount), open[type]) << "level " << type << " at row " << data->RecNo();
        } else {
            EXPECT_EQ(fen(amount), all);
        }
    }
    // Groups: customers (NULL) (a01 = "A01 ") (B02); groups under a01: 7, 8;
    // salespersons under (a01, 7): E01, none; under (a01, 8): ''; (B02, 8):
    // E01, ''; (NULL, NULL): none.
    EXPECT_EQ(subtotals[1], 3);
    EXPECT_EQ(subtotals[2], 4);
    EXPECT_EQ(subtotals[3], 6);
    EXPECT_EQ(titlesSeen, 13);
    // The NULL salesperson and the empty one are two groups under (a01, …).
    QStringList sp;
    for (data->First(); !data->Eof(); data->Next())
        if (data->FieldByName(QStringLiteral("DataType")).AsInteger() == -3)
            sp << (data->FieldByName(QStringLiteral("SpCode")).IsNull() ? QStringLiteral("NULL")
                                                                         : u'"' + data->FieldByName(QStringLiteral("SpCode")).AsString() + u'"');
    EXPECT_EQ(sp.count(QStringLiteral("NULL")), 2);
    EXPECT_EQ(sp.count(QStringLiteral("\"\"")), 2);
    // Every row keeps a key of its own: the group rows' keys are random
    // GUID texts in upper case, none repeated.
    static const QRegularExpression guid(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}$"));
    QSet<QString> keys;
    for (data->First(); !data->Eof(); data->Next()) {
        if (data->FieldByName(QStringLiteral("DataType")).AsInteger() == 0)
            keys.insert(data->FieldByName(QStringLiteral("RowID")).AsString());
    }
    for (data->First(); !data->Eof(); data->Next()) {
        if (data->FieldByName(QStringLiteral("DataType")).AsInteger() == 0)
            continue;
        const QString key = data->FieldByName(QStringLiteral("RowID")).AsString();
        EXPECT_TRUE(guid.match(key).hasMatch()) << key.toStdString();
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        keys.insert(key);
    }
}

TEST_P(GroupedQueryTest, EmptyListFetchesNothingAndARefusedFetchKeepsTheGroups)
{
    auto empty = Read(QStringLiteral("QX_SAlDetailForDelivery"), QStringLiteral("WHERE -1=1"));
    int calls = 0;
    const querykit::ReportFetch counting = [&](const QString&, const QString&, const QString&) {
        ++calls;
        return QString();
    };
    GroupRun run{{QStringLiteral("CustCode")}, QStringLiteral("QX_SAlDetailForDelivery"), QLatin1String(Where), true,
                 true, true};
    auto r = querykit::MergeGroups(*empty, total, Spec(), run, counting);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(empty->RecordCount(), 0);
    // A fetch that returns no packet: the group rows come without sums and
    // the error text is passed on.
    auto data = Lines({QStringLiteral("CustCode")});
    r = querykit::MergeGroups(*data, total, Spec(), run, counting, [] { return QStringLiteral("服务器拒绝"); });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(r.error, QStringLiteral("服务器拒绝"));
    EXPECT_EQ(data->RecordCount(), 12 + 3 + 3 + 1);
    data->Last();
    EXPECT_TRUE(data->FieldByName(QStringLiteral("ItTotal")).IsNull());
}

TEST_P(GroupedQueryTest, GroupWithoutTheRightGetsNoRowsAlsoThroughReportData)
{
    Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = 8174"),
                 {Variant(tallytest::PluginFixture::UserGroup)});
    env->GrantRight(8174, -1);
    LogIn(1);
    auto data = Read(QStringLiteral("QX_SAlDetailForDelivery"), QLatin1String(Where));
    EXPECT_EQ(data->RecordCount(), 0);
    // The engine's group SQL crafted without the list's "(-1=1)".
    const QString packet = querykit::ServerReportFetch()(
        querykit::LevelSql({QStringLiteral("CustCode")}, QStringLiteral("SUM(ItTotal) AS ItTotal")),
        QStringLiteral("QX_SAlDetailForDelivery"), QStringLiteral("WHERE (1 = 1)"));
    if (!packet.isEmpty()) {
        platform::ClientDataSet rows;
        rows.SetData(packet.toUtf8());
        EXPECT_EQ(rows.RecordCount(), 0);
    }
}

SALESPLUS_BACKENDS(GroupedQueryTest);

} // namespace
} // namespace salesplustest
