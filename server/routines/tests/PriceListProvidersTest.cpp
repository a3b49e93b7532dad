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
    auto c = Session();
    EXPECT_EQ(Append(*c, "QX_DefPriceList", "PLCode=2|PLName=0002|PLDisc=0.9|RndMthd=N|DocStatus=CG"), QString());
    EXPECT_EQ(Append(*c, "QX_DefPriceListIt", "PLCode=2|PartID=1|DiscRat=0.9|SubDisc=Y|MaxQty=10|PLItem=1|Price=90"),
              QString());
    EXPECT_EQ(Append(*c, "QX_DefPriceListSubIt", "PLCode=2|PartID=1|MinQty=10|DiscRat=5|Price=85.5"), QString());
    EXPECT_EQ(Append(*c, "QX_DefPriceListSubIt", "PLCode=2|PartID=1|MinQty=50|DiscRat=10|Price=81"), QString());
    EXPECT_EQ(Append(*c, "QX_DefPriceDisc", "DiscCode=3|DiscName=D3|PLCode=2|DiscObj=A|DocStatus=CG"), QString());
    EXPECT_EQ(Append(*c, "QX_DefPriceDiscIt", "DiscCode=3|PartID=1|DiscRat=10|BasePrice=0|SalPrice=90|Price=81"),
              QString());

    EXPECT_EQ(Change(*c, QStringLiteral("QX_DefPriceListSubIt"), QStringLiteral("WHERE PLCode = 2 AND MinQty = 50"),
                     SetField("DiscRat", "20")),
              QString());
    EXPECT_EQ(Stock("DiscRat", "T0108132 WHERE PLCode = 2 AND MinQty = 50").toDouble(), 20.0);
    EXPECT_EQ(Stock("DiscRat", "T0108132 WHERE PLCode = 2 AND MinQty = 10").toDouble(), 5.0);
    EXPECT_EQ(Stock("COUNT(*)", "T0108130 WHERE PLCode = 2 AND DocStatus = 'CG'"), QStringLiteral("1"));
    EXPECT_EQ(Stock("COUNT(*)", "T0108141 WHERE DiscCode = 3 AND PartID = 1"), QStringLiteral("1"));

    // The editors read the item and the list's factor and method with each
    // line (the discount's by its price list), filtered by their own names.
    ClientDataSet items;
    OpenOn(items, *c, QStringLiteral("QX_DefPriceListIt"), QStringLiteral("WHERE PLCode = 2 AND PartID = 1"));
    ASSERT_EQ(items.RecordCount(), 1);
    EXPECT_EQ(items.FieldByName(QStringLiteral("PartCode")).AsString(), QStringLiteral("A001"));
    EXPECT_EQ(items.FieldByName(QStringLiteral("RndMthd")).AsString().trimmed(), QStringLiteral("N"));
    EXPECT_EQ(items.FieldByName(QStringLiteral("PLDisc")).AsFloat(), 0.9);
    ClientDataSet discounts;
    OpenOn(discounts, *c, QStringLiteral("QX_DefPriceDiscIt"), QStringLiteral("WHERE PLCode = 2"));
    ASSERT_EQ(discounts.RecordCount(), 1);
    EXPECT_EQ(discounts.FieldByName(QStringLiteral("PartDesc")).AsString(), QStringLiteral("螺钉"));
    EXPECT_EQ(discounts.FieldByName(QStringLiteral("PLDisc")).AsFloat(), 0.9);
    // The joined fields stay out of the writes.
    EXPECT_EQ(Change(*c, QStringLiteral("QX_DefPriceDiscIt"), QStringLiteral("WHERE DiscCode = 3"), SetField("DiscRat", "12")),
              QString());
    EXPECT_EQ(Stock("DiscRat", "T0108141 WHERE DiscCode = 3").toDouble(), 12.0);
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

// The heads' state rules on the server, whatever the client skips: at the
// draft level the lines and fields of an approved list change, an approval
// (a status change, or a head written approved) needs the full level, and
// only a stored draft is deleted; the discounts' heads alike under 8030.
TEST_P(PriceListProviders, ApprovalNeedsTheFullLevelAndOnlyDraftsAreDeleted)
{
    AddClerk();
    const char* const Refused = "操作权限限制！";
    const char* const NotDraft = "只有草稿状态的凭证可以删除。";
    enum Action { Lines, Field, Approve, Unapprove, InsertApproved, Delete };
    const struct {
        int objType, rightValue;
        bool discount;
        const char* stored;   // the head's DocStatus
        Action action;
        const char* failure;  // "" when it goes through
    } cases[] = {
        {8020, 3, false, "AC", Lines, ""},          {8020, 3, false, "AC", Field, ""},
        {8020, 3, false, "CG", Approve, Refused},   {8020, 1, false, "CG", Approve, ""},
        {8020, 3, false, "AC", Unapprove, Refused}, {8020, 3, false, "", InsertApproved, Refused},
        {8020, 1, false, "", InsertApproved, ""},   {8020, 1, false, "AC", Delete, NotDraft},
        {8020, 3, false, "CG", Delete, ""},         {8030, 3, true, "AC", Lines, ""},
        {8030, 3, true, "CG", Approve, Refused},    {8030, 1, true, "CG", Approve, ""},
        {8030, 1, true, "AC", Delete, NotDraft},    {8030, 3, true, "CG", Delete, ""},
    };
    int code = 20;
    for (const auto& k : cases) {
        ++code;
        SCOPED_TRACE(std::to_string(k.objType) + "/" + std::to_string(k.rightValue) + " action " +
                     std::to_string(int(k.action)));
        const QString head = k.discount ? QStringLiteral("QX_DefPriceDisc") : QStringLiteral("QX_DefPriceList");
        const QString key = k.discount ? QStringLiteral("DiscCode") : QStringLiteral("PLCode");
        if (k.action != InsertApproved)
            Set().Execute(k.discount ? QStringLiteral("INSERT INTO T0108140 (DiscCode, DiscName, PLCode, DocStatus) VALUES (%1, 'D', 1, '%2')")
                                  .arg(code).arg(QLatin1String(k.stored))
                            : QStringLiteral("INSERT INTO T0108130 (PLCode, PLName, PLDisc, RndMthd, DocStatus) VALUES "
                                             "(%1, 'L', 1, 'N', '%2')")
                                  .arg(code).arg(QLatin1String(k.stored)));
        auto c = Clerk(k.objType, k.rightValue);
        QString failure;
        if (k.action == InsertApproved) {
            failure = Append(*c, "QX_DefPriceList", QStringLiteral("PLCode=%1|PLName=L|DocStatus=AC").arg(code).toUtf8().constData());
        } else if (k.action == Lines) {
            failure = Append(*c, k.discount ? "QX_DefPriceDiscIt" : "QX_DefPriceListIt",
                             QStringLiteral("%1=%2|PartID=1|DiscRat=1").arg(key).arg(code).toUtf8().constData());
        } else {
            failure = Change(*c, head, QStringLiteral("WHERE %1 = %2").arg(key).arg(code), [&](ClientDataSet& ds) {
                if (k.action == Delete) {
                    ds.Delete();
                    return;
                }
                ds.Edit();
                if (k.action == Field)
                    ds.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("备注"));
                else
                    ds.FieldByName(QStringLiteral("DocStatus")).SetAsString(k.action == Approve ? QStringLiteral("AC")
                                                                                               : QStringLiteral("CG"));
                ds.Post();
            });
        }
        if (failure == QLatin1String("errors"))
            failure = LastError(*c);
        EXPECT_EQ(failure, QString::fromUtf8(k.failure));
        // A refused apply leaves the head as stored.
        const QString table = k.discount ? QStringLiteral("T0108140") : QStringLiteral("T0108130");
        const QString status = Stock(QStringLiteral("COALESCE(MAX(DocStatus), 'none')"),
                                     QStringLiteral("%1 WHERE %2 = %3").arg(table, key).arg(code));
        if (*k.failure) {
            EXPECT_EQ(status, k.action == InsertApproved ? QStringLiteral("none") : QString::fromLatin1(k.stored));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PriceListProviders, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return BackendText(backendInfo.param); });

} // namespace
} // namespace tallytest
