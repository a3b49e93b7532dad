// The template providers and the user's own account types: the reserved
// template listed, and the types written after the stored ones.

#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/navhub/ChartTemplate.h"
#include "modules/navhub/DefAccttypeForm.h"
#include "modules/navhub/tools/ChartTemplateData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/PluginFixture.h"

#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

using platform::Variant;

namespace {

// The parameter is the SQL backend, and every test of this suite builds its own PluginFixture for
// it, so no rows pass from one test to another. The SQL literals below run unchanged on each
// backend and have to keep to syntax that all of them accept.
class ChartTemplates : public ::testing::TestWithParam<platform::sql::Backend> {};

// Reads the template list through the provider first, then lets the form make two account types
// and has ChartTemplate write them into a set that already holds two. The numbers of the new types
// are the point: they follow the highest stored number.
TEST_P(ChartTemplates, ReservedTemplateAndUserTypesAfterTheStoredOnes)
{
    // The order of these locals matters: the plugin wraps the fixture's shell and the form is
    // created after the plugin. Destruction runs in reverse, so the form goes first and the shell
    // outlives both.
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    env.GrantRight(1006);   // the account-set parameters: the chart rebuild and the account types
    frameworktest::InProcessPlugin in{*env.shell};
    std::unique_ptr<TDefAccttypeForm> form(TQXCustomForm::Create<TDefAccttypeForm>());

    // The list borrows the form's connection; the form itself is not shown until the account types
    // are entered. Provider name, command text and connection are all set before Open.
    platform::ClientDataSet list;
    list.SetRemoteServer(form->Connection());
    list.SetProviderName(QStringLiteral("SYS_SMAcctTemp"));
    list.SetCommandText(ChartTemplate::TemplateListCommand());
    list.Open();
    ASSERT_TRUE(list.Locate(QStringLiteral("AcctTempCode"), Variant(ChartTemplate::UserTypesTemplate)));
    EXPECT_EQ(list.FieldByName(QStringLiteral("AcctTempDesc")).AsString(), QStringLiteral("自定义科目类别"));
    // Only the command text is compared here, nothing is run. The quote inside the code is
    // doubled, so A'1 becomes 'A''1' and stays within its literal.
    EXPECT_EQ(ChartTemplate::TemplateDataCommand(QStringLiteral("A'1")), QStringLiteral("WHERE AcctTempCode = 'A''1'"));

    // This handle goes to the account set's tables directly. The tests seed and check with it, so
    // a result does not depend on the providers that are under test.
    tallytest::AccountSetDb& db = env.server.Set(QStringLiteral("demo"));
    // The stored types become exactly 1 and 3, with a gap at 2. New types that filled the gap
    // would get 2 and 4; numbering after the maximum gives 4 and 5, which is what the checks
    // expect.
    db.Execute(QStringLiteral("DELETE FROM T0102011"));
    db.Execute(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, AcctTypeDC, SYAdjust) "
                              "VALUES (1, 'ZC', '资产', 'D', 0), (3, 'QY', '权益', 'C', 0)"));
    form->show();
    // Whatever rows the form holds once it is shown are dropped, so that the two types inserted
    // below are the only ones handed over by AccttypeData.
    form->cdsData->EmptyDataSet();
    for (const char* name : {"成本", "损益"}) {
        form->InsertType();
        form->cdsData->FieldByName(QStringLiteral("AcctTypeDesc")).SetValue(Variant(QString::fromUtf8(name)));
        // The flag is true for the second name alone, which lets the last check of this test show
        // that it is stored with its own type.
        form->cdsData->FieldByName(QStringLiteral("SYAdjust")).SetValue(Variant(QString::fromUtf8(name) == u"损益"));
        form->cdsData->Post();
    }
    // The result counts the types written, not the rows of the table: two come from the form, and
    // with the two stored before the table then holds four.
    EXPECT_EQ(ChartTemplate::WriteUserAccountTypes(form->Connection(), form->AccttypeData()), 2);
    QStringList stored;
    // Each description is looked up by its number, so the comparison proves both that 1 and 3 kept
    // their rows and that 成本 and 损益 became 4 and 5 in the order of entry.
    for (int type : {1, 3, 4, 5})
        stored << db.Value(QStringLiteral("SELECT AcctTypeDesc FROM T0102011 WHERE AcctType = ?"), {Variant(type)}).ToString();
    EXPECT_EQ(stored, (QStringList{"资产", "权益", "成本", "损益"}));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102011")).ToInt(), 4);
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT SYAdjust FROM T0102011 WHERE AcctType = 5")).ToBool());
}

// Rebuilds a chart from a template stored by hand and follows three effects: the old accounts go,
// the columns missing from the template packet are filled in, and the statement terms are linked
// again by account code.
TEST_P(ChartTemplates, RebuildReplacesTheChartAndRelinksStatementAccounts)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    env.GrantRight(1006);   // the account-set parameters: the chart rebuild and the account types
    frameworktest::InProcessPlugin in{*env.shell};
    std::unique_ptr<TDefAccttypeForm> form(TQXCustomForm::Create<TDefAccttypeForm>());
    tallytest::AccountSetDb& db = env.server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("DELETE FROM T0102010"));
    // Code 9999 does not occur in template T1, so this account has no successor after the rebuild
    // and whatever pointed to it must lose its link.
    db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode) "
                              "VALUES (900, '9999', '旧科目', 1, 1, '1.01.')"));
    // The two terms cover both directions. The first has an id but a code that the new chart
    // lacks, and ends as NULL; the second has no id but code 6001, and ends with the id 11 of that
    // account.
    db.Execute(QStringLiteral("INSERT INTO T0200098 (TempID, ItemID, AcctID, ItemAcctCode) VALUES (1, 1, 900, '9999'), (1, 2, NULL, '6001')"));

    // A template keeps its chart as the XML text of a dataset, so the packet is built here as a
    // client dataset. AppendRecord takes values by position: they must follow the order of the
    // AddField calls.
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
    // Type 5 is 损益 in this small template, while the standard chart tested below uses 6 for it. A
    // credit account of that type must get control type 1 in both.
    accounts.AppendRecord({Variant(11), Variant(QStringLiteral("6001")), Variant(QStringLiteral("主营业务收入")), Variant(5), Variant(1),
                           Variant(QStringLiteral("5.01.")), Variant(QStringLiteral("C")), Variant(true), Variant(QStringLiteral("SY"))});
    platform::ClientDataSet types;
    types.AddField(QStringLiteral("AcctType"), platform::FieldType::Integer);
    types.AddField(QStringLiteral("AcctTypeCode"), platform::FieldType::WideString, 20);
    types.AddField(QStringLiteral("AcctTypeDesc"), platform::FieldType::WideString, 60);
    types.CreateDataSet();
    types.AppendRecord({Variant(1), Variant(QStringLiteral("ZC")), Variant(QStringLiteral("资产"))});
    types.AppendRecord({Variant(5), Variant(QStringLiteral("SY")), Variant(QStringLiteral("损益"))});
    // The system database and the account set both have a table T0102010. Here it holds the
    // templates, one row per AcctTempCode with packets in its columns; in the set it holds the
    // accounts themselves.
    env.server.SystemExecute(QStringLiteral("INSERT INTO T0102010 (AcctTempCode, AcctTempDesc, AcctXMLData, AcctTypeXMLData) "
                                            "VALUES (?, ?, ?, ?)"),
                             {Variant(QStringLiteral("T1")), Variant(QStringLiteral("测试")), Variant(accounts.XMLData()),
                              Variant(types.XMLData())});
    // T0 exists but has no packets at all, which is the case of a listed template without data.
    env.server.SystemExecute(QStringLiteral("INSERT INTO T0102010 (AcctTempCode, AcctTempDesc) VALUES ('T0', '空')"));

    // The rebuild runs inside a transaction that the caller opens and ends. Both calls share this
    // one, so the refusal of T0 must leave it usable for T1.
    QXDllExport::ServerBeginTrans();
    // A template without chart data is answered with false, not with an exception, so callers have
    // to test the result.
    EXPECT_FALSE(ChartTemplate::RebuildFromTemplate(form->Connection(), QStringLiteral("T0"), QStringLiteral("RMB")));
    EXPECT_TRUE(ChartTemplate::RebuildFromTemplate(form->Connection(), QStringLiteral("T1"), QStringLiteral("RMB")));
    QXDllExport::ServerCommitTrans();

    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102010")).ToInt(), 2);
    // The packet has no CurrCode field; the currency comes from the third argument of
    // RebuildFromTemplate.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT CurrCode FROM T0102010 WHERE AcctID = 10")).ToString(), QStringLiteral("RMB"));
    // ControlType is not in the packet either. The credit account of type 损益 gets 1, and the asset
    // account 1001 on the next line stays NULL.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT ControlType FROM T0102010 WHERE AcctID = 11")).ToString(), QStringLiteral("1"));
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT ControlType FROM T0102010 WHERE AcctID = 10")).IsNull());
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT InFull FROM T0102010 WHERE AcctID = 10")).ToBool());
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102011")).ToInt(), 2);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT AcctTypeDesc FROM T0102011 WHERE AcctType = 5")).ToString(), QStringLiteral("损益"));
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT AcctID FROM T0200098 WHERE ItemID = 1")).IsNull());   // its code is gone
    EXPECT_EQ(db.Value(QStringLiteral("SELECT AcctID FROM T0200098 WHERE ItemID = 2")).ToInt(), 11);
}

// A data packet's text from field definitions and rows.
QString Packet(const std::vector<std::pair<const char*, platform::FieldType>>& fields, const std::vector<std::vector<Variant>>& rows)
{
    platform::ClientDataSet ds;
    // String fields get a width of 100, the other types 0. Values longer than that do not belong
    // in these packets, and each row must give one value per field in the same order.
    for (const auto& [name, type] : fields)
        ds.AddField(QString::fromLatin1(name), type, type == platform::FieldType::WideString ? 100 : 0);
    ds.CreateDataSet();
    for (const std::vector<Variant>& row : rows)
        ds.AppendRecord(QList<Variant>(row.begin(), row.end()));
    // Folds the appended rows into the base data, so the XML carries them as plain rows and not as
    // pending inserts of a change log.
    ds.MergeChangeLog();
    return ds.XMLData();
}

Variant Text(const char* text)
{
    // The literals are UTF-8 and many are Chinese, so they are decoded explicitly before they
    // become a Variant.
    return Variant(QString::fromUtf8(text));
}

// The set before a rebuild: an old account, a statement template of its
// own with an item account link, and check items of class 0 (replaced by
// the template's) and of class 5 (kept).
void SeedSet(tallytest::AccountSetDb& db)
{
    db.Execute(QStringLiteral("DELETE FROM T0102010"));
    db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode) "
                              "VALUES (900, '9999', '旧科目', 1, 1, '1.01.')"));
    db.Execute(QStringLiteral("DELETE FROM T0102011"));
    // This becomes the set's single account type. Its code OLD tells later whether the type table
    // was replaced or restored.
    db.Execute(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, AcctTypeDC, SYAdjust) VALUES (1, 'OLD', '旧类', 'D', 0)"));
    // The old statement has TempType 4, a type that template S1 does not contain. It can only
    // disappear if the statements are replaced as a whole and not type by type.
    db.Execute(QStringLiteral("INSERT INTO T0200096 (TempID, TempType, TempDesc) VALUES (7, 4, '旧报表')"));
    db.Execute(QStringLiteral("INSERT INTO T0200097 (TempID, ItemID, ItemLevelCode, ItemName) VALUES (7, 70, '7.01.', '旧项目')"));
    db.Execute(QStringLiteral("INSERT INTO T0200098 (TempID, ItemID, AcctID, ItemAcctCode) VALUES (7, 70, 900, '9999')"));
    // The codes derive from the check class: class 0 gives 001 and 0.01., class 5 gives 501 and
    // 5.01. The template brings its own class-0 category with level code 0.01., so the old one
    // must go before it can take that place.
    for (const auto& [level, check] : {std::pair{20001, 0}, std::pair{20005, 5}})
        db.Execute(QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvLevelCode) "
                                  "VALUES (?, ?, ?, '旧类别', ?)"),
                   {Variant(level), Variant(check), Variant(QString::number(check) + QStringLiteral("01")),
                    Variant(QString::number(check) + QStringLiteral(".01."))});
    for (const auto& [id, check] : {std::pair{30001, 0}, std::pair{30005, 5}}) {
        // The category is the item id less 10000: item 30001 belongs to 20001 and item 30005 to
        // 20005.
        db.Execute(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel) VALUES (?, ?, '01', '旧项目', ?)"),
                   {Variant(id), Variant(check), Variant(id - 10000)});
        // Each check item has one row in both side tables, linked by DacvID. Removing a class-0
        // item has to take these along, or they would stay behind without an item.
        db.Execute(QStringLiteral("INSERT INTO T0102056 (DacvID) VALUES (?)"), {Variant(id)});
        db.Execute(QStringLiteral("INSERT INTO T0102057 (DacvID) VALUES (?)"), {Variant(id)});
    }
}

// Template "S1": two accounts and their types, a balance sheet of two items
// (an account sum and a subtotal of it), one class-0 category with an item.
// itemIds are the two items' ids (equal ids make the statement step fail).
void StoreStatementTemplate(tallytest::TestServer& server, int firstItem, int secondItem)
{
    using platform::FieldType;
    const QString accounts = Packet({{"AcctID", FieldType::Integer}, {"AcctCode", FieldType::WideString}, {"AcctName", FieldType::WideString},
                                     {"AcctType", FieldType::Integer}, {"Levels", FieldType::Integer}, {"LevelCode", FieldType::WideString},
                                     {"DC", FieldType::WideString}, {"IsNode", FieldType::Boolean}},
                                    {{Variant(10), Text("1001"), Text("库存现金"), Variant(1), Variant(1), Text("1.01."), Text("D"), Variant(true)},
                                     {Variant(11), Text("1002"), Text("银行存款"), Variant(1), Variant(1), Text("1.02."), Text("D"), Variant(true)}});
    const QString types = Packet({{"AcctType", FieldType::Integer}, {"AcctTypeCode", FieldType::WideString}, {"AcctTypeDesc", FieldType::WideString}},
                                 {{Variant(1), Text("ZC"), Text("资产")}});
    const QString templets = Packet({{"TempID", FieldType::Integer}, {"TempType", FieldType::Integer}, {"TempDesc", FieldType::WideString},
                                     {"TempValueCount", FieldType::Integer}},
                                    {{Variant(1), Variant(1), Text("资产负债表"), Variant(2)}});
    // Both items belong to TempID 1, so equal ids passed by the caller make two rows with the same
    // key. The first item is the account sum, the second has Subtotal set.
    const QString items = Packet({{"TempID", FieldType::Integer}, {"ItemID", FieldType::Integer}, {"ItemLevelCode", FieldType::WideString},
                                  {"PItemLevelCode", FieldType::WideString}, {"ItemName", FieldType::WideString}, {"CoteNum", FieldType::Integer},
                                  {"LineNum", FieldType::Integer}, {"DummyTitle", FieldType::Boolean}, {"Subtotal", FieldType::Boolean}},
                                 {{Variant(1), Variant(firstItem), Text("1.01."), Text("1."), Text("货币资金"), Variant(1), Variant(1), Variant(true), Variant(false)},
                                  {Variant(1), Variant(secondItem), Text("1.02."), Text("1."), Text("流动资产合计"), Variant(1), Variant(2), Variant(false), Variant(true)}});
    // The account ids 555 and 556 belong to no account of this template, so a link copied as it
    // stands would point nowhere. Only ItemAcctCode can find the account: 1001 is in the chart,
    // 1009 is not.
    const QString forAcct = Packet({{"TempID", FieldType::Integer}, {"ItemID", FieldType::Integer}, {"ColNum", FieldType::Integer}, {"RowID", FieldType::Integer},
                                    {"IDNum", FieldType::Integer}, {"SumType", FieldType::WideString}, {"AcctValueType", FieldType::WideString},
                                    {"AcctID", FieldType::Integer}, {"ItemAcctCode", FieldType::WideString}},
                                   {{Variant(1), Variant(firstItem), Variant(1), Variant(1), Variant(1), Text("+"), Text("Y"), Variant(555), Text("1001")},
                                    {Variant(1), Variant(firstItem), Variant(1), Variant(2), Variant(2), Text("+"), Text("Y"), Variant(556), Text("1009")}});
    // The subtotal's one term refers to the first item by its id, so that id has to survive the
    // rebuild unchanged.
    const QString forSum = Packet({{"TempID", FieldType::Integer}, {"ItemID", FieldType::Integer}, {"ColNum", FieldType::Integer}, {"RowID", FieldType::Integer},
                                   {"IDNum", FieldType::Integer}, {"SumType", FieldType::WideString}, {"SumItemID", FieldType::Integer}},
                                  {{Variant(1), Variant(secondItem), Variant(1), Variant(1), Variant(1), Text("+"), Variant(firstItem)}});
    const QString levels = Packet({{"DacvLevel", FieldType::Integer}, {"ACheckID", FieldType::Integer}, {"DacvClassCode", FieldType::WideString},
                                   {"DacvClassName", FieldType::WideString}, {"DacvLevelCode", FieldType::WideString}, {"PDacvLevelCode", FieldType::WideString}},
                                  {{Variant(20100), Variant(0), Text("01"), Text("经营活动产生的现金流量"), Text("0.01."), Text("0.")}});
    // The item names its category 20100 directly. The rebuild is expected to keep both ids as the
    // packets give them.
    const QString checkItems = Packet({{"DacvID", FieldType::Integer}, {"ACheckID", FieldType::Integer}, {"DacvCode", FieldType::WideString},
                                       {"DacvName", FieldType::WideString}, {"DacvLevel", FieldType::Integer}, {"DacvDC", FieldType::WideString}},
                                      {{Variant(30100), Variant(0), Text("0101"), Text("销售商品、提供劳务收到的现金"), Variant(20100), Text("D")}});
    // The packet columns bear the names of the account-set tables they fill. Two literals come
    // first, then eight placeholders, and the values below follow the order of the columns.
    server.SystemExecute(QStringLiteral("INSERT INTO T0102010 (AcctTempCode, AcctTempDesc, AcctXMLData, AcctTypeXMLData, T0200096, T0200097, "
                                        "T0200098, T0200099, T0102053, T0102055) VALUES ('S1', '报表', ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {Variant(accounts), Variant(types), Variant(templets), Variant(items), Variant(forAcct), Variant(forSum),
                          Variant(levels), Variant(checkItems)});
}

TEST_P(ChartTemplates, StatementsAndClassZeroCheckItemsComeWithTheTemplate)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    env.GrantRight(1006);
    frameworktest::InProcessPlugin in{*env.shell};
    std::unique_ptr<TDefAccttypeForm> form(TQXCustomForm::Create<TDefAccttypeForm>());
    tallytest::AccountSetDb& db = env.server.Set(QStringLiteral("demo"));
    SeedSet(db);
    // Two different item ids, so the statement step goes through; the failure test passes the same
    // id twice.
    StoreStatementTemplate(env.server, 41, 42);

    QXDllExport::ServerBeginTrans();
    ASSERT_TRUE(ChartTemplate::RebuildFromTemplate(form->Connection(), QStringLiteral("S1"), QStringLiteral("RMB")));
    QXDllExport::ServerCommitTrans();

    // Counts and ids are read as integers from plain ASCII statements, because the lambda decodes
    // its text as Latin-1. Queries with Chinese results go through db.Value directly.
    const auto count = [&](const char* sql) { return db.Value(QString::fromLatin1(sql)).ToInt(); };
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0102010"), 2);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT AcctTypeCode FROM T0102011")).ToString(), QStringLiteral("ZC"));
    // The statements are the template's whole: the old template is gone.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT TempDesc FROM T0200096")).ToString(), QStringLiteral("资产负债表"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0200096"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0200097 WHERE TempID = 1"), 2);
    // Together with the line above this shows that no item of another template is left: two under
    // TempID 1 and two in all, so item 70 of template 7 is gone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0200097"), 2);
    EXPECT_EQ(count("SELECT SumItemID FROM T0200099 WHERE ItemID = 42"), 41);
    // Item accounts follow the new chart by code, a code not in it is unlinked.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0200098"), 2);
    // The packet said 555, the new chart holds code 1001 under id 10, and the stored term must
    // carry the latter.
    EXPECT_EQ(count("SELECT AcctID FROM T0200098 WHERE ItemAcctCode = '1001'"), 10);
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT AcctID FROM T0200098 WHERE ItemAcctCode = '1009'")).IsNull());
    // Class 0 is the template's; class 5 is kept with its extra rows.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT DacvClassName FROM T0102053 WHERE ACheckID = 0")).ToString(), QStringLiteral("经营活动产生的现金流量"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0102053 WHERE ACheckID = 0"), 1);
    EXPECT_EQ(count("SELECT DacvID FROM T0102055 WHERE ACheckID = 0"), 30100);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0102055 WHERE ACheckID = 0"), 1);
    // Counts cannot be negative, so a sum of 0 means that both side tables have lost the rows of
    // the old class-0 item.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0102056 WHERE DacvID = 30001") + count("SELECT COUNT(*) FROM T0102057 WHERE DacvID = 30001"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0102053 WHERE DacvLevel = 20005"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0102055 WHERE DacvID = 30005"), 1);
    // One row was seeded in each side table for item 30005, so the sum must still be 2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0102056 WHERE DacvID = 30005") + count("SELECT COUNT(*) FROM T0102057 WHERE DacvID = 30005"), 2);

    // The providers derive what the statements read.
    platform::ClientDataSet templets;
    templets.SetRemoteServer(form->Connection());
    templets.SetProviderName(QStringLiteral("QX_StatementBookTemplet"));
    templets.SetCommandText(QStringLiteral("WHERE TempType = 1"));
    templets.Open();
    // Neither count is in the template packet. The two items both have CoteNum 1 and have LineNum
    // 1 and 2, from which the provider arrives at 1 and 2.
    EXPECT_EQ(templets.FieldByName(QStringLiteral("CoteCount")).AsInteger(), 1);
    EXPECT_EQ(templets.FieldByName(QStringLiteral("LineCount")).AsInteger(), 2);
    platform::ClientDataSet items;
    items.SetRemoteServer(form->Connection());
    items.SetProviderName(QStringLiteral("QX_StatementBookTempletItem"));
    // The order puts 1.01., the account sum, before 1.02., the subtotal, and the checks below rely
    // on it when they step with Next.
    items.SetCommandText(QStringLiteral("WHERE TempID = 1 ORDER BY ItemLevelCode"));
    items.Open();
    ASSERT_EQ(items.RecordCount(), 2);
    EXPECT_FALSE(items.FieldByName(QStringLiteral("SubtotalCal")).AsBoolean());
    items.Next();
    EXPECT_TRUE(items.FieldByName(QStringLiteral("SubtotalCal")).AsBoolean());
    platform::ClientDataSet forAcct;
    forAcct.SetRemoteServer(form->Connection());
    forAcct.SetProviderName(QStringLiteral("QX_StatementBookTempletForAcctDef"));
    forAcct.SetCommandText(QStringLiteral("WHERE TempID = 1 ORDER BY ItemID, IDNum"));
    forAcct.Open();
    // AcctName is not a column of the packet. The first row by IDNum is the term on 1001, and its
    // name comes from the account to which the rebuild linked it.
    EXPECT_EQ(forAcct.FieldByName(QStringLiteral("AcctName")).AsString(), QStringLiteral("库存现金"));
}

// Makes the statement step fail after the chart was already replaced, and checks that the rollback
// brings back every seeded table. It covers the promise that a failed configuration leaves the set
// as it was.
TEST_P(ChartTemplates, AFailingStatementStepChangesNothing)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    env.GrantRight(1006);
    frameworktest::InProcessPlugin in{*env.shell};
    std::unique_ptr<TDefAccttypeForm> form(TQXCustomForm::Create<TDefAccttypeForm>());
    tallytest::AccountSetDb& db = env.server.Set(QStringLiteral("demo"));
    SeedSet(db);
    StoreStatementTemplate(env.server, 41, 41);   // two items with one key

    QXDllExport::ServerBeginTrans();
    // A duplicate key surfaces as an exception, unlike the missing packets of T0, which give
    // false. The rebuild leaves the transaction open: ending it is up to the caller, who does so
    // below.
    EXPECT_THROW(ChartTemplate::RebuildFromTemplate(form->Connection(), QStringLiteral("S1"), QStringLiteral("RMB")), std::exception);
    // The failure came after the chart's step: the session sees the new chart
    // until it rolls back.
    platform::ClientDataSet seen;
    // The query uses the form's connection while the transaction is still open, so it can see rows
    // that are not committed.
    seen.SetRemoteServer(form->Connection());
    seen.SetProviderName(QStringLiteral("QX_DMAccounting"));
    seen.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY AcctCode"));
    seen.Open();
    // The first code in order is 1001 from the template, where the seeded set had only 9999.
    // Without this check the test could pass with a rebuild that failed before writing anything.
    EXPECT_EQ(seen.FieldByName(QStringLiteral("AcctCode")).AsString(), QStringLiteral("1001"));
    QXDllExport::ServerRollbackTrans();

    const auto count = [&](const char* sql) { return db.Value(QString::fromLatin1(sql)).ToInt(); };
    EXPECT_EQ(db.Value(QStringLiteral("SELECT AcctCode FROM T0102010")).ToString(), QStringLiteral("9999"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0102010"), 1);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT AcctTypeCode FROM T0102011")).ToString(), QStringLiteral("OLD"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT TempDesc FROM T0200096")).ToString(), QStringLiteral("旧报表"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0200097"), 1);
    // The term points to account 900 again, so the statement links are restored along with the
    // chart they refer to.
    EXPECT_EQ(count("SELECT AcctID FROM T0200098"), 900);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0102055"), 2);
}

// The standard chart as the system database holds it, rebuilt into a set.
TEST_P(ChartTemplates, StandardChartRebuildsWithItsTypesAndSubAccounts)
{
    // No template is stored by hand here: the test uses the charts that the fixture's system
    // database provides, and takes samples of accounts, types, statements and cash-flow categories
    // from the result.
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    env.GrantRight(1006);
    frameworktest::InProcessPlugin in{*env.shell};
    std::unique_ptr<TDefAccttypeForm> form(TQXCustomForm::Create<TDefAccttypeForm>());
    tallytest::AccountSetDb& db = env.server.Set(QStringLiteral("demo"));

    platform::ClientDataSet list;
    list.SetRemoteServer(form->Connection());
    list.SetProviderName(QStringLiteral("SYS_SMAcctTemp"));
    list.SetCommandText(ChartTemplate::TemplateListCommand());
    list.Open();
    QStringList codes;
    for (list.First(); !list.Eof(); list.Next())
        codes << list.FieldByName(QStringLiteral("AcctTempCode")).AsString();
    // The whole list is compared, including its order, so an added or removed standard template
    // has to be entered here. A05000 is the reserved entry for the user's own types and comes
    // last.
    EXPECT_EQ(codes, (QStringList{"A01000", "A02000", "A05000"}));

    QXDllExport::ServerBeginTrans();
    ASSERT_TRUE(ChartTemplate::RebuildFromTemplate(form->Connection(), QStringLiteral("A01000"), QStringLiteral("RMB")));
    QXDllExport::ServerCommitTrans();

    // One expected account. The field leaf is compared with IsNode, so in this data IsNode is true
    // for an account without sub-accounts and false for one that has them.
    struct Row {
        const char* code;
        const char* name;
        const char* fullName;
        const char* dc;
        int type;
        int levels;
        bool leaf;
    };
    // The samples are chosen for their differences: 1231 is a credit account among the assets,
    // 6901 a debit one among profit and loss, and 2221, 222101 and 22210101 form a path of three
    // levels whose full names join the parents' names with " - ".
    for (const Row& r : std::initializer_list<Row>{
             {"1001", "库存现金", "库存现金", "D", 1, 1, true},
             {"1231", "坏账准备", "坏账准备", "C", 1, 1, true},
             {"2221", "应交税费", "应交税费", "C", 2, 1, false},
             {"222101", "应交增值税", "应交税费 - 应交增值税", "C", 2, 2, false},
             {"22210101", "进项税额", "应交税费 - 应交增值税 - 进项税额", "C", 2, 3, true},
             {"4104", "利润分配", "利润分配", "C", 4, 1, false},
             {"6001", "主营业务收入", "主营业务收入", "C", 6, 1, true},
             {"6901", "以前年度损益调整", "以前年度损益调整", "D", 6, 1, true},
         }) {
        // Adds the account code to each failure message in this pass; the checks alone would not
        // tell which sample failed.
        SCOPED_TRACE(r.code);
        const QList<Variant> code{Text(r.code)};
        EXPECT_EQ(db.Value(QStringLiteral("SELECT AcctName FROM T0102010 WHERE AcctCode = ?"), code).ToString(), QString::fromUtf8(r.name));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT FullName FROM T0102010 WHERE AcctCode = ?"), code).ToString(), QString::fromUtf8(r.fullName));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DC FROM T0102010 WHERE AcctCode = ?"), code).ToString(), QString::fromLatin1(r.dc));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT AcctType FROM T0102010 WHERE AcctCode = ?"), code).ToInt(), r.type);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT Levels FROM T0102010 WHERE AcctCode = ?"), code).ToInt(), r.levels);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT IsNode FROM T0102010 WHERE AcctCode = ?"), code).ToBool(), r.leaf);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT CurrCode FROM T0102010 WHERE AcctCode = ?"), code).ToString(), QStringLiteral("RMB"));
    }
    // A child's level codes hang under its parent's.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT PLevelCode FROM T0102010 WHERE AcctCode = '222101'")).ToString(),
              db.Value(QStringLiteral("SELECT LevelCode FROM T0102010 WHERE AcctCode = '2221'")).ToString());
    // Four underscores match exactly four characters. Sub-accounts have longer codes, such as
    // 222101, so this counts the top-level accounts of the standard chart.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102010 WHERE AcctCode LIKE '____' AND Levels = 1")).ToInt(), 156);
    // Profit and loss: credit accounts control type 1, debit ones 2.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT ControlType FROM T0102010 WHERE AcctCode = '6001'")).ToString(), QStringLiteral("1"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT ControlType FROM T0102010 WHERE AcctCode = '6602'")).ToString(), QStringLiteral("2"));
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT ControlType FROM T0102010 WHERE AcctCode = '1001'")).IsNull());
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT IsCash FROM T0102010 WHERE AcctCode = '1001'")).ToBool());
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT IsBank FROM T0102010 WHERE AcctCode = '1002'")).ToBool());
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT Journal FROM T0102010 WHERE AcctCode = '1002'")).ToBool());
    QStringList types;
    for (int t = 1; t <= 6; ++t)
        types << db.Value(QStringLiteral("SELECT AcctTypeDesc FROM T0102011 WHERE AcctType = ?"), {Variant(t)}).ToString();
    EXPECT_EQ(types, (QStringList{"资产", "负债", "共同", "所有者权益", "成本", "损益"}));
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT SYAdjust FROM T0102011 WHERE AcctType = 6")).ToBool());
    EXPECT_FALSE(db.Value(QStringLiteral("SELECT SYAdjust FROM T0102011 WHERE AcctType = 1")).ToBool());
    // The chart's statements: a balance sheet of two groups and a profit
    // statement, every account term linked to the new chart by its code,
    // every subtotal term on an item of its own template.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT TempDesc FROM T0200096 WHERE TempType = 1")).ToString(), QStringLiteral("资产负债表"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT TempDesc FROM T0200096 WHERE TempType = 2")).ToString(), QStringLiteral("利润表"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT MAX(CoteNum) FROM T0200097 WHERE TempID = 1")).ToInt(), 2);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT ItemName FROM T0200097 WHERE TempID = 1 AND LineNum = 52")).ToString(),
              QStringLiteral("负债和所有者权益总计"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT ItemName FROM T0200097 WHERE TempID = 2 AND LineNum = 15")).ToString(),
              QStringLiteral("四、净利润"));
    // A lower bound makes sure that there are terms at all; the next two checks expect a count of
    // 0 and would also pass on empty tables.
    EXPECT_GT(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0200098")).ToInt(), 100);
    // The left join keeps terms whose AcctID is NULL or matches no account. They need the IS NULL
    // test, because comparing NULL with <> is never true; the second condition finds links to an
    // account of another code.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0200098 F LEFT JOIN T0102010 A ON A.AcctID = F.AcctID "
                                      "WHERE A.AcctCode IS NULL OR A.AcctCode <> F.ItemAcctCode")).ToInt(), 0);
    // The join uses TempID as well as ItemID, so a subtotal term on an item of a different
    // statement counts as broken too.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0200099 S LEFT JOIN T0200097 I ON I.ItemID = S.SumItemID "
                                      "AND I.TempID = S.TempID WHERE I.ItemID IS NULL")).ToInt(), 0);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT AcctValueType FROM T0200098 WHERE TempID = 2 AND ColNum = 2 AND "
                                      "ItemAcctCode = '6001'")).ToString(), QStringLiteral("SL"));
    // The standard cash-flow categories and items replace the set's type 0:
    // the three activities with their inflow and outflow subtotals, the
    // exchange-rate line, the system's 14 and 15 (same ids and codes) after
    // them, the supplementary items under 15; every item in a category.
    const auto category = [&](int level, const char* column) {
        // A column name cannot be bound as a parameter, so it is put into the text, while the
        // level is bound. The names passed are literals of this test.
        return db.Value(QStringLiteral("SELECT %1 FROM T0102053 WHERE ACheckID = 0 AND DacvLevel = ?").arg(QLatin1String(column)),
                        {Variant(level)});
    };
    EXPECT_EQ(category(11, "DacvClassName").ToString(), QStringLiteral("经营活动产生的现金流量"));
    EXPECT_TRUE(category(11, "DacvCalTag").ToBool());
    EXPECT_TRUE(category(1102, "DacvSumTag").ToBool());
    // The parent link is held as a level code and not as an id: category 1102 must carry the level
    // code of 11, and its full name is built from both names.
    EXPECT_EQ(category(1102, "PDacvLevelCode").ToString(), category(11, "DacvLevelCode").ToString());
    EXPECT_EQ(category(1102, "DacvFullName").ToString(), QStringLiteral("经营活动产生的现金流量 - 经营活动现金流出"));
    EXPECT_TRUE(category(1601, "DacvGroupTag").ToBool());
    EXPECT_EQ(category(14, "DacvClassCode").ToString(), QStringLiteral("14"));
    EXPECT_TRUE(category(14, "DacvTitleTag").ToBool());
    EXPECT_TRUE(category(14, "DacvIsNode").ToBool());
    // Category 15 is no end category, since 1501 and 1502 hang under it, while 14 has none below
    // it.
    EXPECT_FALSE(category(15, "DacvIsNode").ToBool());
    // Level codes are compared as text, so this and the next check prove the sorting order 13, 14,
    // 15.
    EXPECT_LT(category(13, "DacvLevelCode").ToString(), category(14, "DacvLevelCode").ToString());
    EXPECT_LT(category(14, "DacvLevelCode").ToString(), category(15, "DacvLevelCode").ToString());
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102055 I LEFT JOIN T0102053 C ON C.DacvLevel = I.DacvLevel "
                                      "WHERE I.ACheckID = 0 AND C.DacvLevel IS NULL")).ToInt(), 0);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102055 WHERE ACheckID = 0 AND DacvLevel = 1102 AND DacvDC = 'C'")).ToInt(), 4);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT DacvName FROM T0102055 WHERE DacvID = 110101")).ToString(),
              QStringLiteral("销售商品、提供劳务收到的现金"));
    // The two supplementary categories are counted together: 19 is their sum, not the number in
    // either one.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102055 WHERE ACheckID = 0 AND DacvLevel IN (1501, 1502)")).ToInt(), 19);
}

// Runs every TEST_P of the suite once per backend that Backends returns. A new test needs no entry
// here.
INSTANTIATE_TEST_SUITE_P(Backends, ChartTemplates, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // The text becomes the last part of the test's name. GoogleTest
                             // accepts only letters, digits and underscores there, and the names
                             // must differ between backends.
                             return tallytest::BackendText(backendInfo.param);
                         });

// The stored data source is what the chart lists give (run navhub_chartdata
// after editing them).
TEST(ChartTemplateData, DataSourceIsWhatTheListsGive)
{
    // The path starts at the source directory fixed at build time, so the test reads the file in
    // the source tree and not a copy beside the program.
    QFile file(QStringLiteral(TALLY_SOURCE_DIR "/") + QString::fromLatin1(ChartTemplateData::DataSourcePath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    // The whole text must be equal, line ends included, since the file is opened without text
    // translation. Comparing inside EXPECT_TRUE keeps a mismatch from printing both texts in full.
    EXPECT_TRUE(QString::fromUtf8(file.readAll()) == ChartTemplateData::DataSource());
}

} // namespace
