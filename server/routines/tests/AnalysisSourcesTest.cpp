// The server half of the sales and purchase analysis reports: the region
// function dbo.GetLevelTypeID over the district tree, and the list providers
// of the reports' session tables with the rights of their object types.

#include "RoutinesFixture.h"

#include "server/routines/LevelType.h"

using platform::ClientDataSet;
using platform::Variant;

namespace tallytest {
namespace {

class AnalysisSourcesTest : public RoutinesFixture {
protected:
    // Province 01 (type 12) above city 01.02. (11), county 01.02.03. (13) and
    // town 01.02.03.04. (14); region 09. without a province above it; a
    // province of the voucher summary group (20) that must not be found.
    void AddDistricts()
    {
        Run({"INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, LevelCode, PLevelCode, Levels) "
             "VALUES ('P01', 10, 12, '01', '江苏省', '01.', NULL, 1)",
             "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, LevelCode, PLevelCode, Levels) "
             "VALUES ('C0102', 10, 11, '02', '南京市', '01.02.', '01.', 2)",
             "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, LevelCode, PLevelCode, Levels) "
             "VALUES ('X010203', 10, 13, '03', '江宁区', '01.02.03.', '01.02.', 3)",
             "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, LevelCode, PLevelCode, Levels) "
             "VALUES ('T01020304', 10, 14, '04', '东山街道', '01.02.03.04.', '01.02.03.', 4)",
             "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, LevelCode, PLevelCode, Levels) "
             "VALUES ('R09', 10, 11, '09', '直辖区', '09.', NULL, 1)",
             "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, LevelCode, PLevelCode, Levels) "
             "VALUES ('G09', 20, 12, '09', '摘要', '09.', NULL, 1)"});
    }
    QString Region(const QString& args)
    {
        const Variant v = Set().Value(QStringLiteral("SELECT dbo.GetLevelTypeID(%1)").arg(args));
        return v.IsNull() ? QStringLiteral("NULL") : v.ToString();
    }
};

TEST(LevelTypeCodes, CodeAndItsLeadingParts)
{
    EXPECT_EQ(LevelType::CodeAndAncestors(QStringLiteral("01.02.03.")),
              (QStringList{QStringLiteral("01.02.03."), QStringLiteral("01.02."), QStringLiteral("01.")}));
    EXPECT_EQ(LevelType::CodeAndAncestors(QStringLiteral("01.02")),
              (QStringList{QStringLiteral("01.02"), QStringLiteral("01.")}));
    EXPECT_TRUE(LevelType::CodeAndAncestors(QString()).isEmpty());
}

TEST_P(AnalysisSourcesTest, ProvinceAboveADistrict)
{
    AddDistricts();
    const struct {
        const char* args;
        const char* region;
    } cases[] = {
        {"'01.02.03.04.', 10, 12", "P01"},   // three levels below its province
        {"'01.02.03.', 10, 12", "P01"},
        {"'01.', 10, 12", "P01"},            // a province is its own
        {"'01.02.03.04.', 10, 13", "X010203"},
        {"'09.', 10, 12", "NULL"},           // no province above
        {"'09.', 20, 12", "G09"},            // the group is kept apart
        {"'07.01.', 10, 12", "NULL"},        // a code not in the tree
        {"NULL, 10, 12", "NULL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Region(QString::fromUtf8(c.args)), QString::fromUtf8(c.region)) << c.args;
    // As the templates join it: the province row of each district.
    EXPECT_EQ(Set().Value(QStringLiteral(
                  "SELECT TState.Name FROM T0110100 TA LEFT OUTER JOIN T0110100 TState "
                  "ON dbo.GetLevelTypeID(TA.LevelCode, TA.GroupID, 12) = TState.ID WHERE TA.ID = 'T01020304'"))
                  .ToString(),
              QStringLiteral("江苏省"));
}

// Each list provider returns its session table as the batch left it; a user
// group without right on the report's type reads nothing of it.
TEST_P(AnalysisSourcesTest, ListProvidersFollowTheirReportsRights)
{
    const struct {
        const char* provider;
        const char* table;
        int objType;
    } providers[] = {
        {"QX_SALCollect", "#TSalCollect", 8150},
        {"QX_SALCollectMonth", "#TSalCollectMonth", 8151},
        {"QX_SALCollectComparative", "#TSalCollectComparative", 8152},
        {"QX_PurCollect", "#TPurCollect", 3350},
        {"QX_PurCollectMonth", "#TPurCollectMonth", 3351},
        {"QX_PurCollectComparative", "#TPurCollectComparative", 3352},
    };
    AddClerk();
    for (const auto& p : providers) {
        SCOPED_TRACE(p.provider);
        const QString table = QString::fromLatin1(p.table);
        const QString batch = QStringLiteral("IF object_id('tempdb..%1') is not null DROP TABLE %1\n"
                                             "SELECT CAST(' - C001' AS nvarchar(256)) AS ItemCode, "
                                             "CAST(0 AS integer) AS DataType, CAST(12.345678 AS numeric(19, 6)) AS Qty "
                                             "INTO %1\n").arg(table);
        const auto rows = [&](platform::remote::ServerConnection& c) {
            c.Call(QStringLiteral("ExecuteBatch"), {Variant(batch)});
            EXPECT_TRUE(c.Call(QStringLiteral("GetLastErrorInfo")).ToString().isEmpty());
            ClientDataSet set;
            try {
                OpenOn(set, c, QString::fromLatin1(p.provider), QStringLiteral("WHERE (1 = 1) ORDER BY ItemCode, DataType"));
            } catch (const platform::Error& e) {
                return QStringLiteral("refused: ") + e.Message();
            }
            QStringList out;
            for (set.First(); !set.Eof(); set.Next())
                out << set.FieldByName(QStringLiteral("ItemCode")).AsString() + u'|' +
                           set.FieldByName(QStringLiteral("Qty")).AsString();
            return out.join(u' ');
        };
        auto admin = Session();
        EXPECT_EQ(rows(*admin), QStringLiteral(" - C001|12.345678"));
        auto reader = Clerk(p.objType, 2);
        EXPECT_EQ(rows(*reader), QStringLiteral(" - C001|12.345678"));
        auto stranger = Clerk(p.objType == 8150 ? 3350 : 8150, 1);
        const QString denied = rows(*stranger);
        EXPECT_TRUE(denied.isEmpty() || denied.startsWith(u"refused")) << denied.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, AnalysisSourcesTest, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return BackendText(backendInfo.param); });

} // namespace
} // namespace tallytest
