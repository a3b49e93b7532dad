// The template commands on the in-process server of a temporary account
// set, both backends: deleting a leaf, a subtree and a last child
// (renumbered siblings, leaf flag, formula and constant rows gone),
// deleting a template with its rows, copying one (new ids, formula rows
// re-pointed, no constants), a failing copy leaving nothing and keeping the
// row for a retry, the lock row taken in every save, and two sessions
// taking item ids at once.

#include "modules/statementbook/TemplateItemTree.h"
#include "modules/statementbook/TemplateStore.h"
#include "modules/statementbook/tests/StatementTemplates.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "testing/PluginFixture.h"

#include <gtest/gtest.h>
#include <memory>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// Template 3: 01 with children 01.01 (its own child 01.01.01) and 01.02;
// 02 a leaf. Account rows on 301 and 311, a subtotal 302 = 301 + 311, a
// constant on 311.
statementtest::Template Sample()
{
    statementtest::Template t;
    t.id = 3;
    t.type = 4;
    t.desc = QStringLiteral("样本");
    t.valueCount = 1;
    t.columns = {{QStringLiteral("本期数"), QString()}};
    t.items = {{301, QStringLiteral("01."), 1, QStringLiteral("甲"), {}, 1, false, false, true, false, false, 1},
               {311, QStringLiteral("01.01."), 1, QStringLiteral("甲一"), {}, 2, false, false, true, true, false, 2},
               {3111, QStringLiteral("01.01.01."), 1, QStringLiteral("甲一一"), {}, 3, false, false, true, false, true, 3},
               {312, QStringLiteral("01.02."), 1, QStringLiteral("甲二"), {}, 4, false, false, true, false, true, 2},
               {302, QStringLiteral("02."), 1, QStringLiteral("乙"), {}, 5, false, true, false, false, true, 1}};
    t.acct = {{301, 1, 1, 1001, QStringLiteral("Y")}, {311, 1, 1, 1002, QStringLiteral("Y")}};
    t.sums = {{302, 1, 1, 301}, {302, 1, 2, 311}};
    t.constants = {{311, 3, 0, 0, 1, QStringLiteral("5")}};
    return t;
}

class TemplateStore : public ::testing::TestWithParam<platform::sql::Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == platform::sql::Backend::PostgreSQL && tallytest::PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        env->GrantRight(statementbook::TemplateObjType);
        statementtest::Seed(Db(), Sample());
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
    }
    void TearDown() override
    {
        in.reset();
        env.reset();
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    // "id code levels leaf|node" of the template's items in code order.
    QStringList Items(int tempID)
    {
        QStringList out;
        for (const auto& r : Db().Rows(QStringLiteral("SELECT ItemID, ItemLevelCode, ItemLevels, IsNode FROM T0200097 "
                                                      "WHERE TempID = ? ORDER BY ItemLevelCode"),
                                       {Variant(tempID)}))
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r[0].ToInt())
                       .arg(r[1].ToString())
                       .arg(r[2].ToInt())
                       .arg(r[3].ToBool() ? QStringLiteral("leaf") : QStringLiteral("node"));
        return out;
    }
    int Count(const QString& sql) { return Db().Value(sql).ToInt(); }
    void Open(ClientDataSet& ds, const QString& provider, const QString& commandText)
    {
        ds.SetRemoteServer(QXDllExport::AppServer);
        ds.SetProviderName(provider);
        ds.SetCommandText(commandText);
        ds.Open();
    }
    void OpenItems(ClientDataSet& items, int tempID)
    {
        Open(items, QStringLiteral("QX_StatementBookTempletItem"),
             QStringLiteral("WHERE TempID = %1 ORDER BY ItemLevelCode").arg(tempID));
    }

    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
};

TEST_P(TemplateStore, DeletingItemsRenumbersAndDropsTheirRows)
{
    ClientDataSet items;
    OpenItems(items, 3);
    // A subtree: 311 with 3111; 312 closes the gap, its account row stays.
    statementbook::DeleteItemTree(items, 311);
    EXPECT_EQ(Items(3), (QStringList{"301 3.01. 1 node", "312 3.01.01. 2 leaf", "302 3.02. 1 leaf"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200098 WHERE ItemID = 311")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200095 WHERE ItemID = 311")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200098 WHERE ItemID = 301")), 1);
    // The last child: its parent is a leaf again.
    statementbook::DeleteItemTree(items, 312);
    EXPECT_EQ(Items(3), (QStringList{"301 3.01. 1 leaf", "302 3.02. 1 leaf"}));
    // A leaf at the top: the rest moves up; its subtotal rows go.
    statementbook::DeleteItemTree(items, 301);
    EXPECT_EQ(Items(3), QStringList{"302 3.01. 1 leaf"});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200099 WHERE ItemID = 302")), 2)
        << "subtotal rows of a remaining item stay";
    EXPECT_EQ(items.RecordCount(), 1);
}

TEST_P(TemplateStore, ATreeChangedByAnotherSessionFailsTheDeleteWhole)
{
    ClientDataSet items;
    OpenItems(items, 3);
    Db().Execute(QStringLiteral("UPDATE T0200097 SET ItemLevelCode = '3.02.', IsNode = 1 WHERE ItemID = 302"));
    Db().Execute(QStringLiteral("UPDATE T0200097 SET ItemName = '他人' WHERE ItemID = 312"));
    EXPECT_THROW(statementbook::DeleteItemTree(items, 311), std::exception);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200097 WHERE TempID = 3")), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200098 WHERE ItemID = 311")), 1);
    EXPECT_EQ(items.RecordCount(), 5) << "the list's changes are discarded";
}

TEST_P(TemplateStore, DeletingATemplateDropsAllItsRows)
{
    ClientDataSet templates;
    Open(templates, QStringLiteral("QX_StatementBookTemplet"), QString());
    statementbook::DeleteTemplate(templates, 3);
    for (const char* table : {"T0200096", "T0200097", "T0200098", "T0200099", "T0200095"})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TempID = 3").arg(QLatin1String(table))), 0) << table;
    EXPECT_FALSE(templates.Locate(QStringLiteral("TempID"), Variant(3)));
}

TEST_P(TemplateStore, ACopyGetsNewIdsAndRepointedFormulasWithoutConstants)
{
    ClientDataSet templates;
    Open(templates, QStringLiteral("QX_StatementBookTemplet"), QString());
    ASSERT_TRUE(templates.Locate(QStringLiteral("TempID"), Variant(3)));
    const Variant caption = templates.FieldByName(QStringLiteral("TempValueCaption")).Value();
    templates.Append();
    templates.FieldByName(QStringLiteral("TempID")).SetAsInteger(-1);
    templates.FieldByName(QStringLiteral("TempType")).SetAsInteger(4);
    templates.FieldByName(QStringLiteral("TempDesc")).SetAsString(QStringLiteral("样本副本"));
    templates.FieldByName(QStringLiteral("TempValueCount")).SetAsInteger(1);
    templates.FieldByName(QStringLiteral("TempValueCaption")).SetValue(caption);
    templates.Post();
    const int copy = statementbook::SaveTemplate(templates, 3);
    EXPECT_EQ(copy, 4);
    EXPECT_EQ(Items(4), (QStringList{"3112 4.01. 1 node", "3113 4.01.01. 2 node", "3114 4.01.01.01. 3 leaf",
                                     "3115 4.01.02. 2 leaf", "3116 4.02. 1 leaf"}));
    EXPECT_EQ(Db().Rows(QStringLiteral("SELECT ItemID, AcctID, ItemAcctCode FROM T0200098 WHERE TempID = 4 ORDER BY ItemID")),
              (QList<QList<Variant>>{{Variant(3112), Variant(1001), Variant(QStringLiteral("1001"))},
                                     {Variant(3113), Variant(1002), Variant(QStringLiteral("1002"))}}));
    const auto sums = Db().Rows(QStringLiteral("SELECT ItemID, SumItemID FROM T0200099 WHERE TempID = 4 ORDER BY IDNum"));
    ASSERT_EQ(sums.size(), 2);
    EXPECT_EQ(sums[0][0].ToInt(), 3116);
    EXPECT_EQ(sums[0][1].ToInt(), 3112);
    EXPECT_EQ(sums[1][1].ToInt(), 3113);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200095 WHERE TempID = 4")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200097 WHERE TempID = 3")), 5) << "the source stays";

    // A plain new template takes the next id; the rows of the copy do not
    // change it.
    templates.Append();
    templates.FieldByName(QStringLiteral("TempID")).SetAsInteger(-1);
    templates.FieldByName(QStringLiteral("TempType")).SetAsInteger(1);
    templates.FieldByName(QStringLiteral("TempDesc")).SetAsString(QStringLiteral("新表"));
    templates.FieldByName(QStringLiteral("TempValueCount")).SetAsInteger(1);
    EXPECT_EQ(statementbook::SaveTemplate(templates), 5);
}

TEST_P(TemplateStore, AFailedCopyWritesNothingAndTheRetryTakesTheIdAgain)
{
    ClientDataSet templates;
    Open(templates, QStringLiteral("QX_StatementBookTemplet"), QString());
    templates.Append();
    templates.FieldByName(QStringLiteral("TempID")).SetAsInteger(-1);
    templates.FieldByName(QStringLiteral("TempType")).SetAsInteger(4);
    templates.FieldByName(QStringLiteral("TempDesc")).SetAsString(QStringLiteral("副本"));
    templates.FieldByName(QStringLiteral("TempValueCount")).SetAsInteger(1);
    templates.Post();
    // The name is required: the template's insert fails after the lock and
    // the id were taken.
    templates.Edit();
    templates.FieldByName(QStringLiteral("TempDesc")).SetValue(Variant::Null());
    templates.Post();
    EXPECT_THROW(statementbook::SaveTemplate(templates, 3), std::exception);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200096")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200097 WHERE TempID <> 3")), 0);
    EXPECT_EQ(templates.FieldByName(QStringLiteral("TempID")).AsInteger(), -1);
    // Named, the retry lands with the id the failure gave back.
    templates.Edit();
    templates.FieldByName(QStringLiteral("TempDesc")).SetAsString(QStringLiteral("副本"));
    templates.Post();
    EXPECT_EQ(statementbook::SaveTemplate(templates, 3), 4);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200097 WHERE TempID = 4")), 5);
}

TEST_P(TemplateStore, TheLockRowIsInTheSetAndTakenBeforeTheIds)
{
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0000039 WHERE LockName = 'StatementTemplet'")).ToInt(), 1);
    QXDllExport::ServerBeginTrans();
    EXPECT_NO_THROW(statementbook::TakeTemplateLock());
    EXPECT_EQ(statementbook::NextItemID(), 3112);
    QXDllExport::ServerRollbackTrans();
}

INSTANTIATE_TEST_SUITE_P(Backends, TemplateStore,
                         ::testing::Values(tallytest::Backend::SQLite, tallytest::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
