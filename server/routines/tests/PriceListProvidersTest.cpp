// The editor providers of the sales price lists and discounts: headers,
// items and breaks written through them in one apply each, and the rights
// they need (reads of the item and break providers stay open for the sales
// documents; writes need a level on 8020/8021 or 8030); SQLite and
// PostgreSQL.

#include "RoutinesFixture.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;

namespace tallytest {
namespace {

class PriceListProviders : public RoutinesFixture {
protected:
    void SetUp() override
    {
        RoutinesFixture::SetUp();
        if (IsSkipped())
            return;
        Run({"INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, IsSale) VALUES (1, 'A001', '螺钉', 'PC', 1)"});
    }
};

// A list, its item and break, a discount and its item written by the
// administrator; a break changed by its (list, item, quantity) key.
TEST_P(PriceListProviders, HeadersItemsAndBreaksAreWritten)
{
    auto c = LoggedIn();
    EXPECT_EQ(Append(*c, "QX_DefPriceList", "PLCode=2|PLName=0002|PLDisc=0.9|RndMthd=N|DocStatus=CG"), QString());
    EXPECT_EQ(Append(*c, "QX_DefPriceListIt", "PLCode=2|PartID=1|DiscRat=0.9|SubDisc=Y|MaxQty=10|PLItem=1|Price=90"),
              QString());
    EXPECT_EQ(Append(*c, "QX_DefPriceListSubIt", "PLCode=2|PartID=1|MinQty=10|DiscRat=5|Price=85.5"), QString());
    EXPECT_EQ(Append(*c, "QX_DefPriceListSubIt", "PLCode=2|PartID=1|MinQty=50|DiscRat=10|Price=81"), QString());
    EXPECT_EQ(Append(*c, "QX_DefPriceDisc", "DiscCode=3|DiscName=D3|PLCode=2|DiscObj=A|DocStatus=CG"), QString());
    EXPECT_EQ(Append(*c, "QX_DefPriceDiscIt", "DiscCode=3|PartID=1|DiscRat=10|BasePrice=0|SalPrice=90|Price=81"),
              QString());

    ClientDataSet breaks;
    OpenOn(breaks, *c, QStringLiteral("QX_DefPriceListSubIt"), QStringLiteral("WHERE PLCode = 2 AND MinQty = 50"));
    ASSERT_EQ(breaks.RecordCount(), 1);
    breaks.Edit();
    breaks.FieldByName(QStringLiteral("DiscRat")).SetAsString(QStringLiteral("20"));
    breaks.Post();
    EXPECT_EQ(breaks.ApplyUpdates(0), 0);
    EXPECT_EQ(Stock("DiscRat", "T0108132 WHERE PLCode = 2 AND MinQty = 50").toDouble(), 20.0);
    EXPECT_EQ(Stock("DiscRat", "T0108132 WHERE PLCode = 2 AND MinQty = 10").toDouble(), 5.0);
    EXPECT_EQ(Stock("COUNT(*)", "T0108130 WHERE PLCode = 2 AND DocStatus = 'CG'"), QStringLiteral("1"));
    EXPECT_EQ(Stock("COUNT(*)", "T0108141 WHERE DiscCode = 3 AND PartID = 1"), QStringLiteral("1"));
}

// Who writes what: the item providers read for anyone, write with a level
// on their types; the header providers need a level to read.
TEST_P(PriceListProviders, WritesNeedALevelOnTheListTypes)
{
    AddClerk();
    const struct {
        int objType;
        int rightValue; // 1 full, 3 draft, 2 read only
        const char* provider;
        int list;       // the row's PLCode or DiscCode
        bool writes;
    } cases[] = {{-1, 0, "QX_DefPriceListIt", 9, false}, {8020, 2, "QX_DefPriceListIt", 9, false},
                 {8020, 3, "QX_DefPriceListIt", 9, true},  {8020, 1, "QX_DefPriceListIt", 1, false},
                 {8021, 1, "QX_DefPriceListIt", 1, true},  {8021, 1, "QX_DefPriceListIt", 9, false},
                 {8021, 3, "QX_DefPriceListSubIt", 1, true}, {8020, 1, "QX_DefPriceListSubIt", 1, false},
                 {8030, 1, "QX_DefPriceListIt", 9, false}, {8030, 3, "QX_DefPriceDiscIt", 9, true},
                 {8020, 1, "QX_DefPriceDiscIt", 9, false}, {8020, 1, "QX_DefPriceList", 9, true},
                 {8020, 1, "QX_DefPriceList", 1, false}};
    int part = 100;
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.objType) + "/" + std::to_string(k.rightValue) + " " + k.provider);
        auto c = Clerk(k.objType, k.rightValue);
        ++part;
        const bool discount = QByteArray(k.provider).contains("Disc");
        const bool header = QByteArray(k.provider) == "QX_DefPriceList";
        const QString fields = header     ? QStringLiteral("PLCode=%1|PLName=X%2|DocStatus=CG")
                               : discount ? QStringLiteral("DiscCode=%1|PartID=%2|DiscRat=1")
                               : QByteArray(k.provider).contains("Sub") ? QStringLiteral("PLCode=%1|PartID=%2|MinQty=5|DiscRat=1")
                                                                        : QStringLiteral("PLCode=%1|PartID=%2|DiscRat=1");
        const QByteArray row = fields.arg(header && k.list != 1 ? part : k.list).arg(part).toUtf8();
        const QString failure = Append(*c, k.provider, row.constData());
        EXPECT_EQ(failure.isEmpty(), k.writes) << failure.toStdString();
        if (!k.writes) {
            EXPECT_EQ(failure, QStringLiteral("操作权限限制！"));
        }
        // The documents' reads stay open.
        ClientDataSet items;
        OpenOn(items, *c, QStringLiteral("QX_DefPriceListIt"), QStringLiteral("WHERE 1=-1"));
        EXPECT_TRUE(items.Active());
    }
    // No level on the list types: the header editor reads no rows (the
    // base list is there).
    auto none = Clerk(-1, 0);
    ClientDataSet heads;
    OpenOn(heads, *none, QStringLiteral("QX_DefPriceList"), QString());
    EXPECT_EQ(heads.RecordCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, PriceListProviders, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return BackendText(backendInfo.param); });

} // namespace
} // namespace tallytest
