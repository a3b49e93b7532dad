// The definition-driven list: the "DataProvider" value, the definition row
// of module and provider, the fixed-condition merge, the quick find and the
// key condition of a row.

#include "framework/DefCustomBrowseForm.h"
#include "framework/ShowBrowseForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/testplugin/TestDefBrowseForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/GridView.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>

using frameworktest::InProcessPlugin;
using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

// Both helpers are static and work on text alone, so no form or server is needed here.
TEST(DefBrowseForm, DataProviderValuesAndFixedConditions)
{
    // The part before ";" is the module number and the part after it the provider. Without ";" the
    // whole value is the provider, and "1001;" gives a module with an empty provider.
    const struct {
        const char* value;
        const char* moduleNo;
        const char* provider;
    } values[] = {{"1001;QX_BMListMateriel", "1001", "QX_BMListMateriel"},
                  {"QX_BMListMateriel", "", "QX_BMListMateriel"},
                  {"1001;", "1001", ""}};
    for (const auto& v : values) {
        QString moduleNo, provider;
        TDefCustomBrowseBForm::SplitDataProvider(QLatin1String(v.value), moduleNo, provider);
        EXPECT_EQ(moduleNo, QLatin1String(v.moduleNo)) << v.value;
        EXPECT_EQ(provider, QLatin1String(v.provider)) << v.value;
    }
    // Brackets are added when both conditions are present, so an OR inside one of them cannot
    // reach into the other. A single condition is returned as it is.
    EXPECT_EQ(TDefCustomBrowseBForm::MergeFixedWhere(QStringLiteral("ObjType=3301"), QStringLiteral("IsStop=0")),
              QStringLiteral("(ObjType=3301) AND (IsStop=0)"));
    EXPECT_EQ(TDefCustomBrowseBForm::MergeFixedWhere(QString(), QStringLiteral("IsStop=0")), QStringLiteral("IsStop=0"));
    EXPECT_EQ(TDefCustomBrowseBForm::MergeFixedWhere(QStringLiteral("ObjType=3301"), QString()),
              QStringLiteral("ObjType=3301"));
}

// Puts a small catalogue into the form's own dataset. Each tuple holds column name, type letter,
// search flag and key flag, in the order in which the fields are added below.
void FillCatalogue(ClientDataSet& c, const QList<std::tuple<const char*, const char*, bool, bool>>& rows)
{
    // The test fills the same dataset several times, so it is closed and its fields and
    // definitions are removed first; otherwise the AddField calls would meet the fields of the
    // last filling.
    c.Close();
    c.ClearFields();
    c.GetFieldDefs().Clear();
    c.AddField(QStringLiteral("ColumnName"), FieldType::WideString, 60);
    c.AddField(QStringLiteral("DataType"), FieldType::WideString, 1);
    c.AddField(QStringLiteral("DefWhereTag"), FieldType::Boolean);
    c.AddField(QStringLiteral("KeyTag"), FieldType::Boolean);
    c.CreateDataSet();
    for (const auto& [name, type, search, key] : rows)
        c.AppendRecord({Variant(name), Variant(type), Variant(search), Variant(key)});
}

// Holds no state of its own; it carries the database backend as the test parameter.
class DefBrowseOnServer : public ::testing::TestWithParam<platform::sql::Backend> {};

} // namespace

// Follows one list from its definition row through loading, quick find and key condition to the
// detail dialog. The later steps rely on D002 being the current row.
TEST_P(DefBrowseOnServer, TheDefinitionSetsUpTheListAndTheCatalogueItsSearchAndKeys)
{
    PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    InProcessPlugin in{*env.shell};
    // The module number contains a quote on purpose: the definition is found only if the lookup
    // passes or quotes the value correctly.
    env.server.SystemExecute(
        QStringLiteral("INSERT INTO T0000112 (ModuleNo, ProviderName, SourceProvider, ObjType, TitleCaption, TitleEx, "
                       "DefWhere, FixWhere, OrderBY, FindDataObject) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Variant("M'02"), Variant("QX_TestList"), Variant("QX_TestSales"), Variant(tallytest::TestListObjType),
         Variant("测试查询"), Variant("全部"), Variant("DocType = 'A'"), Variant("Qty > 3"),
         Variant("ORDER BY DocNum DESC"), Variant("QX_TestList")});
    std::unique_ptr<TTestDefBrowseForm> form{TQXCustomForm::Create<TTestDefBrowseForm>()};
    TTestDefBrowseForm& f = *form;
    // Set before the definition is read, to show that the definition's FixWhere is joined to the
    // condition already there instead of replacing it.
    f.FixedWhereText = QStringLiteral("DocEntry < 4");
    // Two waits are opened, and WaitCount must be 0 after the hand-over, so all open waits are
    // ended and not just the last one.
    env.shell->BeginWait();   // the opener's waits end with the hand-over (reset)
    env.shell->BeginWait();
    f.SetModuleParams(QStringLiteral("R"), QStringLiteral("DataProvider"), Variant("M'02;QX_TestList"));
    EXPECT_FALSE(f.GridView()->IsUpdateLocked());
    EXPECT_EQ(f.ModuleNo(), QStringLiteral("M'02"));
    EXPECT_EQ(f.Data()->ProviderName(), QStringLiteral("QX_TestList"));
    EXPECT_EQ(f.GetTitle(), QStringLiteral("测试查询"));
    EXPECT_EQ(f.SubTitle(), QStringLiteral("全部"));
    EXPECT_EQ(f.FixedWhereText, QStringLiteral("(DocEntry < 4) AND (Qty > 3)"));
    EXPECT_EQ(f.SourceProvider, QStringLiteral("QX_TestSales"));
    EXPECT_EQ(f.GetProviderName(), QStringLiteral("QX_TestList"));
    ASSERT_TRUE(f.Data()->Active());
    // The list has four rows; DocType = 'A', DocEntry < 4 and Qty > 3 together leave this one.
    EXPECT_EQ(f.Data()->RecordCount(), 1);   // D002: type A, Qty 8, DocEntry 2
    EXPECT_EQ(f.Data()->FieldByName(QStringLiteral("DocNum")).AsString(), QStringLiteral("D002"));
    EXPECT_EQ(f.GridView()->ColumnCount(), 4);   // one per field
    EXPECT_EQ(env.shell->WaitCount(), 0);

    // Quick find over the search columns; quotes doubled; none without search columns.
    FillCatalogue(*f.Catalogue(), {{"DocEntry", "I", false, true},
                                   {"DocNum", "S", true, true},
                                   {"DocType", "S", true, false},
                                   {"Qty", "F", true, false}});
    QString condition;
    f.BuildQuickFind(QStringLiteral("ab"), condition);
    EXPECT_EQ(condition, QStringLiteral("DocNum Like '%ab%' OR DocType Like '%ab%'"));
    f.BuildQuickFind(QStringLiteral("O'Neil"), condition);
    EXPECT_EQ(condition, QStringLiteral("DocNum Like '%O''Neil%' OR DocType Like '%O''Neil%'"));
    // The key of the current row: equalities joined with AND.
    f.BuildKeyCondition(condition);
    EXPECT_EQ(condition, QStringLiteral("DocEntry=2 AND DocNum='D002'"));
    // The detail: the lines of the source provider with this row's key only.
    auto& set = env.server.Set(QStringLiteral("demo"));
    // One line for each of the four entries, so a detail showing a single record proves that the
    // key condition reached the server.
    for (int entry : {1, 2, 3, 4})
        set.Execute(QStringLiteral("INSERT INTO TTestSales (DocEntry, CardCode, Qty) VALUES (?, 'C1', 5)"),
                    {Variant(entry)});
    // The list's own conditions are emptied and the key is reduced to DocEntry, which makes the
    // detail's KeyWhereText exactly "DocEntry=2".
    f.WhereText.clear();
    f.FixedWhereText.clear();
    FillCatalogue(*f.Catalogue(), {{"DocEntry", "I", false, true}});
    QStringList shown;
    QString title;
    auto inspect = [&] {
        // ShowDetail does not return before the dialog is closed, so the check is queued
        // beforehand and runs in the dialog's event loop. It must end with the click on close, or
        // the test would wait there.
        QTimer::singleShot(0, &f, [&] {
            auto* d = f.findChild<TShowBrowseForm*>();
            ASSERT_NE(d, nullptr);
            title = d->TitleLabel()->text();
            shown << d->windowTitle() << QString::number(d->Data()->RecordCount()) << d->KeyWhereText;
            d->btnClose()->click();
        });
    };
    inspect();
    f.ShowDetail();
    EXPECT_EQ(title, QStringLiteral("测试查询:全部-明细"));
    EXPECT_EQ(shown, (QStringList{"浏览", "1", "DocEntry=2"}));
    EXPECT_EQ(f.findChild<TShowBrowseForm*>(), nullptr);
    EXPECT_EQ(env.shell->WaitCount(), 0);

    FillCatalogue(*f.Catalogue(), {{"DocEntry", "I", false, true}});
    // The string still holds the key condition from above; without a search column it is cleared,
    // not left as it was.
    f.BuildQuickFind(QStringLiteral("ab"), condition);
    EXPECT_TRUE(condition.isEmpty());

    // Without ";" the value is the provider and no definition is found: the settings stay.
    std::unique_ptr<TTestDefBrowseForm> plain{TQXCustomForm::Create<TTestDefBrowseForm>()};
    plain->SetObjType(tallytest::TestListObjType);
    plain->SetTitle(QStringLiteral("原标题"));
    // No definition row supplies anything here, so the object type and title set by hand stay, and
    // all four rows are loaded because no condition applies.
    plain->SetModuleParams(QStringLiteral("R"), QStringLiteral("DataProvider"), Variant("QX_TestList"));
    EXPECT_TRUE(plain->ModuleNo().isEmpty());
    EXPECT_EQ(plain->GetTitle(), QStringLiteral("原标题"));
    ASSERT_TRUE(plain->Data()->Active());
    EXPECT_EQ(plain->Data()->RecordCount(), 4);
    // An open list takes no new definition.
    plain->SetModuleParams(QStringLiteral("R"), QStringLiteral("DataProvider"), Variant("M'02;QX_TestList"));
    EXPECT_EQ(plain->GetTitle(), QStringLiteral("原标题"));
}

// Runs the test once per available backend. The backend's text becomes part of the test name, and
// GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Backends, DefBrowseOnServer, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
