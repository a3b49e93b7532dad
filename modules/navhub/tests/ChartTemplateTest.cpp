// The template providers and the user's own account types: the reserved
// template listed, and the types written after the stored ones.

#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/navhub/ChartTemplate.h"
#include "modules/navhub/DefAccttypeForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/PluginFixture.h"

#include <gtest/gtest.h>

using platform::Variant;

namespace {

class ChartTemplates : public ::testing::TestWithParam<platform::sql::Backend> {};

TEST_P(ChartTemplates, ReservedTemplateAndUserTypesAfterTheStoredOnes)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    std::unique_ptr<TDefAccttypeForm> form(TQXCustomForm::Create<TDefAccttypeForm>());

    platform::ClientDataSet list;
    list.SetRemoteServer(form->Connection());
    list.SetProviderName(QStringLiteral("SYS_SMAcctTemp"));
    list.SetCommandText(navhub::chart::TemplateListCommand());
    list.Open();
    ASSERT_TRUE(list.Locate(QStringLiteral("AcctTempCode"), Variant(navhub::chart::UserTypesTemplate)));
    EXPECT_EQ(list.FieldByName(QStringLiteral("AcctTempDesc")).AsString(), QStringLiteral("自定义科目类别"));
    EXPECT_EQ(navhub::chart::TemplateDataCommand(QStringLiteral("A'1")), QStringLiteral("WHERE AcctTempCode = 'A''1'"));

    tallytest::AccountSetDb& db = env.server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("DELETE FROM T0102011"));
    db.Execute(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, AcctTypeDC, SYAdjust) "
                              "VALUES (1, 'ZC', '资产', 'D', 0), (3, 'QY', '权益', 'C', 0)"));
    form->show();
    form->cdsData->EmptyDataSet();
    for (const char* name : {"成本", "损益"}) {
        form->InsertType();
        form->cdsData->FieldByName(QStringLiteral("AcctTypeDesc")).SetValue(Variant(QString::fromUtf8(name)));
        form->cdsData->FieldByName(QStringLiteral("SYAdjust")).SetValue(Variant(QString::fromUtf8(name) == u"损益"));
        form->cdsData->Post();
    }
    EXPECT_EQ(navhub::chart::WriteUserAccountTypes(form->Connection(), form->AccttypeData()), 2);
    QStringList stored;
    for (int type : {1, 3, 4, 5})
        stored << db.Value(QStringLiteral("SELECT AcctTypeDesc FROM T0102011 WHERE AcctType = ?"), {Variant(type)}).ToString();
    EXPECT_EQ(stored, (QStringList{"资产", "权益", "成本", "损益"}));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102011")).ToInt(), 4);
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT SYAdjust FROM T0102011 WHERE AcctType = 5")).ToBool());
}

TEST_P(ChartTemplates, RebuildReplacesTheChartAndRelinksStatementAccounts)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    std::unique_ptr<TDefAccttypeForm> form(TQXCustomForm::Create<TDefAccttypeForm>());
    tallytest::AccountSetDb& db = env.server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("DELETE FROM T0102010"));
    db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode) "
                              "VALUES (900, '9999', '旧科目', 1, 1, '1.01.')"));
    db.Execute(QStringLiteral("INSERT INTO T0200098 (TempID, ItemID, AcctID, ItemAcctCode) VALUES (1, 1, 900, '9999'), (1, 2, NULL, '6001')"));

    platform::ClientDataSet accounts;
    accounts.AddField(QStringLiteral("AcctID"), platform::FieldType::Integer);
    accounts.AddField(QStringLiteral("AcctCode"), platform::FieldType::WideString, 20);
    accounts.AddField(QStringLiteral("AcctName"), platform::FieldType::WideString, 60);
    accounts.AddField(QStringLiteral("AcctType"), platform::FieldType::Integer);
    accounts.AddField(QStringLiteral("Levels"), platform::FieldType::Integer);
    accounts.AddField(QStringLiteral("LevelCode"), platform::FieldType::WideString, 60);
    accounts.AddField(QStringLiteral("DC"), platform::FieldType::WideString, 1);
    accounts.AddField(QStringLiteral("IsNode"), platform::FieldType::Boolean);
    accounts.AddField(QStringLiteral("AcctTypeCode"), platform::FieldType::WideString, 10);
    accounts.CreateDataSet();
    accounts.AppendRecord({Variant(10), Variant(QStringLiteral("1001")), Variant(QStringLiteral("库存现金")), Variant(1), Variant(1),
                           Variant(QStringLiteral("1.01.")), Variant(QStringLiteral("D")), Variant(true), Variant(QStringLiteral("ZC"))});
    accounts.AppendRecord({Variant(11), Variant(QStringLiteral("6001")), Variant(QStringLiteral("主营业务收入")), Variant(5), Variant(1),
                           Variant(QStringLiteral("5.01.")), Variant(QStringLiteral("C")), Variant(true), Variant(QStringLiteral("SY"))});
    platform::ClientDataSet types;
    types.AddField(QStringLiteral("AcctType"), platform::FieldType::Integer);
    types.AddField(QStringLiteral("AcctTypeCode"), platform::FieldType::WideString, 20);
    types.AddField(QStringLiteral("AcctTypeDesc"), platform::FieldType::WideString, 60);
    types.CreateDataSet();
    types.AppendRecord({Variant(1), Variant(QStringLiteral("ZC")), Variant(QStringLiteral("资产"))});
    types.AppendRecord({Variant(5), Variant(QStringLiteral("SY")), Variant(QStringLiteral("损益"))});
    env.server.SystemExecute(QStringLiteral("INSERT INTO T0102010 (AcctTempCode, AcctTempDesc, AcctXMLData, AcctTypeXMLData) "
                                            "VALUES (?, ?, ?, ?)"),
                             {Variant(QStringLiteral("T1")), Variant(QStringLiteral("测试")), Variant(accounts.XMLData()),
                              Variant(types.XMLData())});
    env.server.SystemExecute(QStringLiteral("INSERT INTO T0102010 (AcctTempCode, AcctTempDesc) VALUES ('T0', '空')"));

    QXDllExport::ServerBeginTrans();
    EXPECT_FALSE(navhub::chart::RebuildFromTemplate(form->Connection(), QStringLiteral("T0"), QStringLiteral("RMB")));
    EXPECT_TRUE(navhub::chart::RebuildFromTemplate(form->Connection(), QStringLiteral("T1"), QStringLiteral("RMB")));
    QXDllExport::ServerCommitTrans();

    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102010")).ToInt(), 2);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT CurrCode FROM T0102010 WHERE AcctID = 10")).ToString(), QStringLiteral("RMB"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT ControlType FROM T0102010 WHERE AcctID = 11")).ToString(), QStringLiteral("1"));
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT ControlType FROM T0102010 WHERE AcctID = 10")).IsNull());
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT InFull FROM T0102010 WHERE AcctID = 10")).ToBool());
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102011")).ToInt(), 2);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT AcctTypeDesc FROM T0102011 WHERE AcctType = 5")).ToString(), QStringLiteral("损益"));
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT AcctID FROM T0200098 WHERE ItemID = 1")).IsNull());   // its code is gone
    EXPECT_EQ(db.Value(QStringLiteral("SELECT AcctID FROM T0200098 WHERE ItemID = 2")).ToInt(), 11);
}

INSTANTIATE_TEST_SUITE_P(Backends, ChartTemplates, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
