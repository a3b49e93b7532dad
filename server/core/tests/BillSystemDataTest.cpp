// The system data that bill entry reads and writes: the object-type list
// and the bill rules of the system row among the initial data, the lists
// of numbering categories, document types and line layouts, payment
// details, the stock movement records and their costing id, on both
// backends.

#include "platform/data/AppServer.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "testing/ProviderReads.h"
#include "testing/AdminSetTest.h"

#include <gtest/gtest.h>

using namespace tallytest;
using platform::ClientDataSet;
using platform::DataPacket;
using platform::remote::ServerConnection;

namespace {

// A bit column as booleans: the backends answer a bit with a boolean or a
// number.
std::vector<bool> Flags(const DataPacket& packet, const QString& name)
{
    const int index = packet.FieldIndex(name);
    EXPECT_GE(index, 0) << name.toStdString();
    std::vector<bool> values;
    for (const platform::PacketRow& row : packet.rows)
        values.push_back(index >= 0 && row.Value(index).ToBool());
    return values;
}

class BillData : public AdminSetTest {
protected:
    // A test arranges the set before its own log-ins (Session()).
    void SetUp() override { SetUpServer(); }
    void Execute(const char* sql) { Set().Execute(QString::fromUtf8(sql)); }
};

TEST_P(BillData, InitialDataCarriesTheObjectTypesAndTheBillRules)
{
    // 3521 comes with the initial data; a type without rules beside it.
    Execute("UPDATE T0000050 SET PackCalCase = 'P', QtyCalCase = 'Q', UMRateCase = 'U' WHERE ObjType = 3521");
    Execute("INSERT INTO T0000050 (ObjType, ObjCode, ObjName) VALUES (3599, 'WHXX', '测试单')");
    auto connection = Session();
    const DataPacket init = platform::DecodeXmlPacket(connection->Call(QStringLiteral("QueryInitData")).ToString().toUtf8());
    const QStringList tags = Column(init, QStringLiteral("DataTag"));
    const qsizetype at = tags.indexOf(QStringLiteral("QX_BMListObjType"));
    ASSERT_GE(at, 0) << tags.join(u',').toStdString();
    EXPECT_EQ(Column(init, QStringLiteral("DocTag"))[at], QStringLiteral("ObjType"));   // the shell's CDS_ObjType

    const DataPacket types = Records(*connection, QStringLiteral("QX_BMListObjType"),
                                     QStringLiteral("WHERE ObjType IN (3521, 3599) ORDER BY ObjType"));
    EXPECT_EQ(Column(types, QStringLiteral("PackCalCase")), (QStringList{QStringLiteral("P"), QString()}));
    EXPECT_EQ(Column(types, QStringLiteral("QtyCalCase")), (QStringList{QStringLiteral("Q"), QString()}));
    EXPECT_EQ(Column(types, QStringLiteral("UMRateCase")), (QStringList{QStringLiteral("U"), QString()}));

    // A new set (the parameter wizard's defaults): factors added and giving
    // the quantity, no default price, the approver not the maker, and no
    // current period to date from.
    DataPacket system = Records(*connection, QStringLiteral("QX_SysInitInfo"));
    EXPECT_EQ(Column(system, QStringLiteral("PartFactorCalCase")), QStringList{QStringLiteral("J")});
    EXPECT_EQ(Column(system, QStringLiteral("PartFactorCalValus")), QStringList{QStringLiteral("Q")});
    EXPECT_EQ(Column(system, QStringLiteral("PriceFor")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(Flags(system, QStringLiteral("RatifierLimit")), std::vector<bool>{true});
    EXPECT_EQ(Column(system, QStringLiteral("GLNowPostingFrom")), QStringList{QString()});

    // With a current period its first and last day arrive with the row.
    Execute("UPDATE T0100000 SET GLNowPeriodID = 3");
    system = Records(*connection, QStringLiteral("QX_SysInitInfo"));
    const int from = system.FieldIndex(QStringLiteral("GLNowPostingFrom"));
    const int to = system.FieldIndex(QStringLiteral("GLNowPostingTo"));
    ASSERT_TRUE(from >= 0 && to >= 0 && system.rows.size() == 1u);
    EXPECT_EQ(system.rows[0].Value(from).ToDateTime().Date(), QDate(2026, 3, 1));
    EXPECT_EQ(system.rows[0].Value(to).ToDateTime().Date(), QDate(2026, 3, 31));
}

// The other stock issue's registry rows of a new set: its object type, the
// monthly numbering, the id class over its header table, a document type
// and the administrators' full right.
TEST_P(BillData, ANewSetHoldsTheOtherStockIssuesRows)
{
    auto connection = Session();
    const DataPacket type = Records(*connection, QStringLiteral("QX_BMListObjType"), QStringLiteral("WHERE ObjType = 3521"));
    for (auto [column, value] : {std::pair{"ObjCode", "WHOI"}, std::pair{"ObjName", "其他出库单"},
                                 std::pair{"DataObject", "QX_INVDocOut"}, std::pair{"DocTag", "1"}})
        EXPECT_EQ(Column(type, QLatin1String(column)), QStringList{QString::fromUtf8(value)}) << column;
    // On the tab of stock in the rights dialog, with every right allowed.
    EXPECT_EQ(Set()
                  .Value(QStringLiteral("SELECT SubTag + RightPos + CAST(RightTag AS nvarchar(2)) FROM T0000050 "
                                        "WHERE ObjType = 3521"))
                  .ToString(),
              QStringLiteral("W11111"));
    // Numbered per month, ids from 10000 in an empty header table.
    EXPECT_EQ(Result(*connection, QStringLiteral("GetDocNum"), {Variant(3521), Variant(1), Variant(0),
                                                                 Variant(platform::DateTime::FromDate(QDate(2026, 3, 5)))})
                  .ToString(),
              QStringLiteral("OI26030001"));
    EXPECT_EQ(Result(*connection, QStringLiteral("GetEntityID"), {Variant("3521"), Variant(0)}).ToInt(), 10000);
    Execute("INSERT INTO T0352100 (DocEntry, DocNum, DocStatus) VALUES (10400, 'OI26030400', 'CG')");
    EXPECT_EQ(Result(*connection, QStringLiteral("GetEntityID"), {Variant("3521"), Variant(0)}).ToInt(), 10401);
    EXPECT_EQ(Column(Records(*connection, QStringLiteral("QX_BMListDocType"), QStringLiteral("WHERE ObjType = 3521")),
                     QStringLiteral("DocDesc")),
              QStringList{QStringLiteral("领用")});
    EXPECT_EQ(Set()
                  .Value(QStringLiteral("SELECT RightValue FROM T0010021 WHERE UserGroup = 0 AND ObjType = 3521"))
                  .ToInt(),
              1);
    // The administrator may read the bill's providers.
    EXPECT_EQ(Column(Records(*connection, QStringLiteral("QX_INVDocOut"), QStringLiteral("WHERE 1=1")),
                     QStringLiteral("DocNum")),
              QStringList{QStringLiteral("OI26030400")});
}

TEST_P(BillData, ListsAnswerTheBillsCommandTexts)
{
    // Class 1 "出库" of 3521 comes with the initial data.
    Execute("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem) VALUES (3521, 2, '乙', 1, 0)");
    auto connection = Session();

    struct Case {
        const char* provider;
        const char* commandText;
        const char* column;
        QStringList values;
    };
    const std::vector<Case> cases{
        {"QX_BMListNumCa", "WHERE ObjType = 3521 ORDER BY ObjType,SortNo,NumCa", "NumDesc", {"出库", "乙"}},
        {"QX_BMListNumCa", "WHERE 1=1 ORDER BY ObjType,SortNo,NumCa", "ObjType", {"1025", "1310", "1801", "1810", "2101", "2102", "2202", "2203", "2204", "2206", "2207", "2208", "2209", "2302", "2303", "2304", "2309", "3301", "3302", "3303", "3304", "3305", "3307", "3308", "3312", "3313", "3503", "3504", "3505", "3506", "3509", "3511", "3512", "3513", "3516", "3517", "3521", "3521", "3522", "3523", "3526", "7101", "8020", "8101", "8102", "8103", "8104", "8105", "8106", "8107", "8108", "8109", "8112", "8113"}},
        {"QX_BMListDocType", "WHERE ObjType = 3521", "DocType", {"01"}},
        {"QX_BMListDocType", "WHERE ObjType = 3599", "DocType", {}},
        {"QX_SMListItShow", "", "ItShowDesc", {}},
        {"QX_StockArchive", "WHERE -1=1", "DocEntry", {}},
        {"QX_StockArchives", "WHERE -1=1", "InOutID", {}},
        {"QX_DOCPayInfo", "WHERE 1=-1", "PayID", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.provider) + " " + c.commandText);
        const DataPacket packet = Records(*connection, QLatin1String(c.provider), QString::fromUtf8(c.commandText));
        EXPECT_EQ(Column(packet, QLatin1String(c.column)), c.values);
    }
    EXPECT_EQ(Flags(Records(*connection, QStringLiteral("QX_BMListNumCa"),
                            QStringLiteral("WHERE ObjType = 3521 ORDER BY ObjType,SortNo,NumCa")),
                    QStringLiteral("DefItem")),
              (std::vector<bool>{true, false}));
    const DataPacket layouts = Records(*connection, QStringLiteral("QX_SMListItShow"));
    EXPECT_GE(layouts.FieldIndex(QStringLiteral("ItShow")), 0);
    EXPECT_GE(layouts.FieldIndex(QStringLiteral("DefItem")), 0);

    // Opening open deliveries and receivables: numbered per month, ids of
    // 8113 from class 8113 (10000 in an empty table); the header provider
    // reads a stored row with its derived names.
    for (auto [type, number] : {std::pair{8112, "QD26010001"}, std::pair{8113, "QY26010001"}})
        EXPECT_EQ(Result(*connection, QStringLiteral("GetDocNum"),
                         {Variant(type), Variant(1), Variant(0), Variant(platform::DateTime::FromDate(QDate(2026, 1, 9)))})
                      .ToString(),
                  QLatin1String(number));
    EXPECT_EQ(Result(*connection, QStringLiteral("GetEntityID"), {Variant("8113"), Variant(0)}).ToInt(), 10000);
    Execute("INSERT INTO T0811300 (DocEntry, DocNum, CustomerID, DocTotal, DocBalance) VALUES (10000, 'QY26010001', 1, 8, 5)");
    const DataPacket openings = Records(*connection, QStringLiteral("QX_InitDocReceivable"), QStringLiteral("WHERE CustomerID = 1"));
    EXPECT_EQ(Column(openings, QStringLiteral("DocNum")), QStringList{QStringLiteral("QY26010001")});
    EXPECT_GE(openings.FieldIndex(QStringLiteral("AcctName")), 0);
    EXPECT_GE(openings.FieldIndex(QStringLiteral("SOName")), 0);
}

// The records an approving save writes: one header per bill, its lines with
// keys of their own, the costing id from class 3496; a second header of the
// same bill is refused.
TEST_P(BillData, StockMovementRecordsAreWrittenOncePerBill)
{
    auto connection = Session();
    EXPECT_EQ(Result(*connection, QStringLiteral("GetEntityID"), {Variant("3496"), Variant(1)}).ToInt(), 1);
    EXPECT_EQ(Result(*connection, QStringLiteral("GetEntityID"), {Variant("3496"), Variant(1)}).ToInt(), 2);

    const auto writeHeader = [&](int docEntry) {
        ClientDataSet head;
        head.SetRemoteServer(connection.get());
        head.SetProviderName(QStringLiteral("QX_StockArchive"));
        head.SetCommandText(QStringLiteral("WHERE ObjType = 3521 AND DocEntry = %1").arg(docEntry));
        head.Open();
        head.Append();
        head.FieldByName(QStringLiteral("ObjType")).SetAsInteger(3521);
        head.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(docEntry);
        head.FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("OI-0001"));
        head.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 3, 5)));
        head.FieldByName(QStringLiteral("AutoPost")).SetAsBoolean(false);
        head.FieldByName(QStringLiteral("PostTag")).SetAsBoolean(false);
        head.FieldByName(QStringLiteral("CalID")).SetAsInteger(2);
        head.Post();
        return head.ApplyUpdates(0);
    };
    EXPECT_EQ(writeHeader(7), 0);

    ClientDataSet lines;
    lines.SetRemoteServer(connection.get());
    lines.SetProviderName(QStringLiteral("QX_StockArchives"));
    lines.SetCommandText(QStringLiteral("WHERE -1=1"));
    lines.Open();
    for (int it = 1; it <= 2; ++it) {
        lines.Append();
        lines.FieldByName(QStringLiteral("ObjType")).SetAsInteger(3521);
        lines.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(7);
        lines.FieldByName(QStringLiteral("DocIt")).SetAsInteger(it);
        lines.FieldByName(QStringLiteral("DocItID")).SetAsInteger(0);
        lines.FieldByName(QStringLiteral("CalID")).SetAsInteger(2);
        lines.FieldByName(QStringLiteral("Qty")).SetAsString(QStringLiteral("2.5"));
        lines.FieldByName(QStringLiteral("CLTag")).SetAsBoolean(false);
        lines.FieldByName(QStringLiteral("PostTag")).SetAsBoolean(false);
        lines.Post();
    }
    EXPECT_EQ(lines.ApplyUpdates(0), 0);

    const DataPacket stored = Records(*connection, QStringLiteral("QX_StockArchives"),
                                      QStringLiteral("WHERE ObjType = 3521 and DocEntry = 7 ORDER BY DocIt"));
    const QStringList keys = Column(stored, QStringLiteral("InOutID"));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_FALSE(keys[0].isEmpty());
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_EQ(Column(stored, QStringLiteral("Qty")), (QStringList{QStringLiteral("2.5"), QStringLiteral("2.5")}));

    // Unique (ObjType, DocEntry): the same bill's header again fails.
    EXPECT_EQ(writeHeader(7), 1);
    EXPECT_EQ(Column(Records(*connection, QStringLiteral("QX_StockArchive"), QStringLiteral("WHERE ObjType = 3521")),
                     QStringLiteral("DocNum")),
              QStringList{QStringLiteral("OI-0001")});
}

TEST_P(BillData, PaymentDetailsAreKeyedByTheirText)
{
    auto connection = Session();
    const QString id = QStringLiteral("{6F1C2A8E-0B7D-4E55-9A31-2C4D5E6F7A8B}");
    ClientDataSet pay;
    pay.SetRemoteServer(connection.get());
    pay.SetProviderName(QStringLiteral("QX_DOCPayInfo"));
    pay.SetCommandText(QStringLiteral("WHERE 1=-1"));
    pay.Open();
    pay.Append();
    pay.FieldByName(QStringLiteral("PayID")).SetAsString(id);
    pay.FieldByName(QStringLiteral("PayMethod")).SetAsString(QStringLiteral("01"));
    pay.FieldByName(QStringLiteral("ChequeNo")).SetAsString(QStringLiteral("No. 5'1"));
    pay.Post();
    EXPECT_EQ(pay.ApplyUpdates(0), 0);
    const DataPacket stored =
        Records(*connection, QStringLiteral("QX_DOCPayInfo"), QStringLiteral("WHERE PayID = '") + id + u'\'');
    EXPECT_EQ(Column(stored, QStringLiteral("ChequeNo")), QStringList{QStringLiteral("No. 5'1")});
    EXPECT_EQ(Column(stored, QStringLiteral("KeepAccounts")), QStringList{QStringLiteral("0")});
}

INSTANTIATE_TEST_SUITE_P(Backends, BillData, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
