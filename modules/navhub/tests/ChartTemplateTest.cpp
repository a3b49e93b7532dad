// The template providers and the user's own account types: the reserved
// template listed, and the types written after the stored ones.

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

INSTANTIATE_TEST_SUITE_P(Backends, ChartTemplates, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
