// The account and check-item pickers on the in-process server of a
// temporary account set: conditions from the options, leaf-only picking,
// account-type tabs, display texts and colours; the check-item layout from
// its class definition, the category description, the filler column and
// widths kept between showings.

#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "controls/widgets/QXCommon.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <memory>

using platform::Variant;

// Readable texts in the failure messages of this file.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
// An invalid colour also has the name #000000, so the suffix is what tells "no colour" from black
// in a failure message.
static void PrintTo(const QColor& color, std::ostream* os)
{
    *os << color.name().toStdString() << (color.isValid() ? "" : " (invalid)");
}

namespace {

// Answers every message with Accepted and keeps it as kind and text, for example "warning
// 只能选择最底级科目。", so that a test can check what was shown and that nothing else was.
struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return QDialog::Accepted;
    }
};

// Collects a field from all rows in the data set's order and then returns to the record it started
// on, so a check does not move the picker's focused row. With no current record there is nothing
// to return to.
QStringList Values(platform::ClientDataSet& ds, const QString& field)
{
    QStringList out;
    const int at = ds.RecNo();
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName(field).AsString();
    if (at > 0)
        ds.SetRecNo(at);
    return out;
}

// The text the grid shows in a field's column on the current row.
QString Shown(platform::ui::GridView& view, const QString& field)
{
    // Goes through the model, so the result is the formatted text and not the stored value, such
    // as 借 for D. The field must have a column in the view, and the row read is the focused one.
    platform::ui::GridColumn* c = view.ColumnByFieldName(field);
    return view.Model()->index(view.FocusedRow(), c->Index()).data().toString();
}

// The rows are made to differ where the tests look. 1002 is the one parent, 100201 a control
// account and 100202 a frozen one. 3001 has AcctType 3, a number that no type row carries, and
// 9001 belongs to the ninth type.
void AddAccounts(tallytest::AccountSetDb& db)
{
    // Nine account types; the third is number 4, the ninth 10.
    db.Execute(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc) VALUES "
                              "(1, '1', '资产'), (2, '2', '负债'), (4, '4', '权益'), (5, '5', '成本'), "
                              "(6, '6', '损益'), (7, '7', '表外'), (8, '8', '备查'), (9, '9', '预算'), "
                              "(10, '10', '其他')"));
    db.Execute(QStringLiteral(
        "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, Frozen, DC, "
        "CurrCode, ACItemDesc, IsControl) VALUES "
        "(1, '1001', '现金', '现金', 1, 1, '1.01.', 1, 0, 'D', 'RMB', '无辅助核算项', 0), "
        "(2, '1002', '银行存款', '银行存款', 1, 1, '1.02.', 0, 0, 'D', NULL, NULL, 0), "
        "(3, '100201', '工行', '银行存款－工行', 1, 2, '1.02.01.', 1, 0, 'D', NULL, '客户', 1), "
        "(4, '100202', '建行', '银行存款－建行', 1, 2, '1.02.02.', 1, 1, 'D', 'RMB', NULL, 0), "
        "(5, '3001', '实收资本', '实收资本', 3, 1, '3.01.', 1, 0, 'C', 'RMB', NULL, 0), "
        "(6, '9001', '其他', '其他', 10, 1, '10.01.', 1, 0, 'C', 'RMB', NULL, 0)"));
}

} // namespace

TEST(SelAccountingForm, ParentsArePalerTheDeeperTheyAreAndControlAccountsGreen)
{
    using namespace QXCommon;
    // The lightening grows by 20 per level below the first and stops at 80: level 3 gives 40, and
    // level 7 would give 120 but stays at 80. The control flag counts for leaf accounts alone, so
    // a parent that has it remains navy. Other leaves return an invalid colour, meaning none of
    // their own.
    struct Case {
        bool isNode, isControl;
        int levels;
        QColor color;
    } const cases[] = {
        {false, false, 1, ToQColor(LighterColor(clNavy, 0))},
        {false, false, 3, ToQColor(LighterColor(clNavy, 40))},
        {false, false, 7, ToQColor(LighterColor(clNavy, 80))},
        {false, true, 2, ToQColor(LighterColor(clNavy, 20))},
        {true, true, 2, ToQColor(clGreen)},
        {true, false, 2, QColor()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSelAccountingForm::RowColor(c.isNode, c.isControl, c.levels), c.color) << c.levels;
    // Compares the lightness itself, so the order holds apart from the exact shades above.
    EXPECT_GT(TSelAccountingForm::RowColor(false, false, 7).lightness(),
              TSelAccountingForm::RowColor(false, false, 3).lightness());
}

class SelAccountingOnServer : public ::testing::TestWithParam<platform::sql::Backend> {};

TEST_P(SelAccountingOnServer, OptionsSetTheConditionAndTheNameColumn)
{
    // The declaration order matters: locals are destroyed in reverse, so the picker goes first,
    // then the plug-in, and the server last.
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    AddAccounts(env.server.Set(QStringLiteral("demo")));
    std::unique_ptr<TSelAccountingForm> picker(TQXCustomForm::Create<TSelAccountingForm>());
    // The picker is not shown yet, so isVisible() would be false in any case; isVisibleTo() asks
    // whether the bar would appear along with it.
    EXPECT_FALSE(picker->plIf->isVisibleTo(picker.get())) << "no search bar";
    picker->show();
    platform::ClientDataSet& ds = *picker->cdsData;
    platform::ui::GridView& view = *picker->tvData;

    // The commands are compared to the letter, double spaces included. With frozen accounts
    // allowed and parents listed no condition remains, and "1=1" fills its place.
    struct Case {
        bool onlyLeaf, frozen;
        const char16_t* command;
        QStringList codes;
    } const cases[] = {
        {false, false, u"WHERE (Frozen = 0)  ORDER BY AcctType, LevelCode", {"1001", "1002", "100201", "3001", "9001"}},
        {false, true, u"WHERE 1=1 ORDER BY AcctType, LevelCode",
         {"1001", "1002", "100201", "100202", "3001", "9001"}},
        {true, false, u"WHERE (IsNode = 1 AND Frozen = 0)  ORDER BY AcctType, LevelCode",
         {"1001", "100201", "3001", "9001"}},
        {true, true, u"WHERE (IsNode = 1)  ORDER BY AcctType, LevelCode", {"1001", "100201", "100202", "3001", "9001"}},
    };
    for (const Case& c : cases) {
        // A click toggles, so it is sent only where the state differs from the case. Unlike
        // setChecked(), click() also emits the clicked signal, as a user's click does.
        if (picker->ckOnlyLeaf->isChecked() != c.onlyLeaf)
            picker->ckOnlyLeaf->click();
        if (picker->ckFrozen->isChecked() != c.frozen)
            picker->ckFrozen->click();
        EXPECT_EQ(ds.CommandText(), QString::fromUtf16(c.command));
        EXPECT_EQ(Values(ds, QStringLiteral("AcctCode")), c.codes) << c.onlyLeaf << c.frozen;
        // With the parents gone from the list a short name loses its context, so the full name,
        // such as 银行存款－工行, takes the place of AcctName.
        EXPECT_EQ(view.ColumnByFieldName(QStringLiteral("FullName"))->Visible(), c.onlyLeaf);
        EXPECT_EQ(view.ColumnByFieldName(QStringLiteral("AcctName"))->Visible(), !c.onlyLeaf);
    }

    // A caller's fixed condition stands before the options'.
    picker->ckOnlyLeaf->click();
    // The last case left both boxes checked; the two clicks clear them, which is why the option
    // part expected below is "Frozen = 0".
    picker->ckFrozen->click();
    picker->SetFixedWhere(QStringLiteral("IsNode = 1 AND IsBank = 1"));
    // Hiding and showing again makes the picker load with the new condition.
    picker->hide();
    picker->show();
    EXPECT_EQ(ds.CommandText(), QStringLiteral("WHERE (IsNode = 1 AND IsBank = 1)  AND (Frozen = 0)  ORDER BY AcctType, "
                                               "LevelCode"));
}

TEST_P(SelAccountingOnServer, LeafOnlyRefusesParentsAndTabsLimitByAccountType)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    AddAccounts(env.server.Set(QStringLiteral("demo")));
    Messages messages;
    std::unique_ptr<TSelAccountingForm> picker(TQXCustomForm::Create<TSelAccountingForm>());
    platform::ClientDataSet& ds = *picker->cdsData;
    platform::ui::GridView& view = *picker->tvData;

    // eight type tabs after "全部", the ninth type gets none
    ASSERT_EQ(picker->tcAcctType->count(), 9);
    EXPECT_EQ(picker->tcAcctType->tabText(0), QStringLiteral("全部(&0)"));
    // The third type has the number 4, yet its shortcut is 3: the digit after the ampersand is the
    // tab's position and not the type's number.
    EXPECT_EQ(picker->tcAcctType->tabText(3), QStringLiteral("权益(&3)"));
    EXPECT_EQ(picker->tcAcctType->tabText(8), QStringLiteral("预算(&8)"));

    picker->show();
    // Display: names indented by level, sides and currencies as words.
    ASSERT_TRUE(ds.Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("100201"))));
    // 100201 is on level 2 and gets one full-width space; 现金 on level 1, checked below, gets none.
    EXPECT_EQ(Shown(view, QStringLiteral("AcctName")), QStringLiteral("\u3000工行"));
    EXPECT_EQ(Shown(view, QStringLiteral("DC")), QStringLiteral("借"));
    // An account without a currency code accepts several currencies and shows 多货币; one with a code
    // shows its currency.
    EXPECT_EQ(Shown(view, QStringLiteral("CurrName")), QStringLiteral("多货币"));
    EXPECT_EQ(Shown(view, QStringLiteral("ACItemDesc")), QStringLiteral("客户"));
    ds.First();
    EXPECT_EQ(Shown(view, QStringLiteral("AcctName")), QStringLiteral("现金"));
    EXPECT_EQ(Shown(view, QStringLiteral("CurrName")), QStringLiteral("RMB"));
    // The stored text 无辅助核算项 means that there are no check items, and the grid leaves the cell
    // empty for it.
    EXPECT_EQ(Shown(view, QStringLiteral("ACItemDesc")), QString());
    // The parent row is drawn navy while not focused, the control account green.
    ASSERT_TRUE(view.OnGetContentStyle);
    // The function takes row numbers from 0. Row 1 is the parent 1002, row 2 the control account
    // 100201, and row 0 is 1001, a plain leaf that is also focused.
    EXPECT_EQ(view.OnGetContentStyle(1, nullptr)->TextColor(), TSelAccountingForm::RowColor(false, false, 1));
    EXPECT_EQ(view.OnGetContentStyle(2, nullptr)->TextColor(), QXCommon::ToQColor(clGreen));
    EXPECT_EQ(view.OnGetContentStyle(0, nullptr), nullptr);
    // SetRecNo counts from 1, so record 2 is the same account as row 1 above.
    ds.SetRecNo(2);
    EXPECT_EQ(view.OnGetContentStyle(1, nullptr), nullptr) << "the focused row keeps the selection's look";

    // Typing in the grid jumps to the first code that begins with the keys.
    view.setFocus();
    // The event is sent straight to the view, so the result does not depend on the window really
    // being active.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    QApplication::sendEvent(&view, &key);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AcctCode")).AsString(), QStringLiteral("3001"));

    // A parent is refused while LeafOnly is set.
    ASSERT_TRUE(ds.Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("1002"))));
    // LeafOnly governs what may be chosen, whereas ckOnlyLeaf governs what is listed; that is why
    // 1002 can be focused here and still be refused. The refusal leaves the picker open and
    // KeyValue null.
    picker->Choose();
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 只能选择最底级科目。")});
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->KeyValue.IsNull());
    picker->LeafOnly = false;
    picker->Choose();
    EXPECT_EQ(picker->result(), mrOk);
    // KeyValue is the AcctID, 2, and not the account code 1002.
    EXPECT_EQ(picker->KeyValue.ToInt(), 2);

    // Tab 3 is AcctType 3, whatever the third type's number; the focused
    // account stays when the tab shows it, and a reload keeps the limit.
    picker->show();
    ASSERT_TRUE(ds.Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("3001"))));
    picker->SelectTab(3);
    EXPECT_EQ(Values(ds, QStringLiteral("AcctCode")), QStringList{QStringLiteral("3001")});
    EXPECT_EQ(picker->tcAcctType->currentIndex(), 3);
    // The click lets frozen accounts in and reloads. The list still holds 3001 alone, so the tab's
    // limit survives the reload; the box stays checked from here on.
    picker->ckFrozen->click();
    EXPECT_EQ(Values(ds, QStringLiteral("AcctCode")), QStringList{QStringLiteral("3001")});
    picker->SelectTab(4);
    EXPECT_TRUE(ds.IsEmpty()) << "no account of type 4";
    // 9001 has AcctType 10 and the tabs reach no further than 8, so this account can be found only
    // under 全部.
    for (int tab = 1; tab <= 8; ++tab) {
        picker->SelectTab(tab);
        EXPECT_FALSE(Values(ds, QStringLiteral("AcctCode")).contains(QStringLiteral("9001"))) << tab;
    }
    // This time the change comes from the tab bar itself, as with a user's click, and the picker
    // must follow it. All 6 accounts appear, the frozen one among them, because ckFrozen is
    // checked.
    picker->tcAcctType->setCurrentIndex(0);
    EXPECT_EQ(picker->CurrentTab(), 0);
    EXPECT_EQ(ds.RecordCount(), 6);

    // Several accounts selected come back in view order; "选择" takes the focused one.
    picker->SetMultiSelect(true);
    EXPECT_TRUE(picker->btnSelectAll->isEnabled());
    // Record 5 is 3001. Adding row 0 through the selection model selects 1001 too but leaves the
    // current record alone, so the result 1001, 3001 follows the view and not the order of
    // selecting, and Choose returns AcctID 5.
    ds.SetRecNo(5);
    view.selectionModel()->select(view.Model()->index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(view.SelectedValues(QStringLiteral("AcctCode")),
              (QList<Variant>{Variant(QStringLiteral("1001")), Variant(QStringLiteral("3001"))}));
    picker->Choose();
    EXPECT_EQ(picker->KeyValue.ToInt(), 5);

    // An empty list closes with Cancel and no message.
    messages.seen.clear();
    picker->SetFixedWhere(QStringLiteral("1=0"));
    picker->show();
    picker->Choose();
    EXPECT_EQ(picker->result(), mrCancel);
    // The 5 of the previous choice must be gone, or a caller could take it for a new one.
    EXPECT_TRUE(picker->KeyValue.IsNull());
    EXPECT_TRUE(messages.seen.isEmpty());
}

namespace {

// Class 20 shows columns of 70, 110 and 80 and hides its fourth; class 21 shows seven that add up
// to 1100; class 22 has neither columns nor items and serves the empty list.
void AddCheckItems(tallytest::AccountSetDb& db)
{
    db.Execute(QStringLiteral("INSERT INTO T0102051 (ACheckID, ACheckCode, ACheckName) VALUES "
                              "(20, '020', '客户'), (21, '021', '项目'), (22, '022', '空类')"));
    // Class 20: three narrow columns, the category among them.
    db.Execute(QStringLiteral("INSERT INTO T0102052 (ACheckID, FieldName, FieldDesc, FieldIndex, FieldWidth, IsShow) "
                              "VALUES (20, 'DacvCode', '代码', 1, 70, 1), (20, 'DacvName', '名称', 2, 110, 1), "
                              "(20, 'DacvLevel', '类别', 3, 80, 1), (20, 'DacvSField1', '电话', 4, 0, 0)"));
    // Class 21: seven wide columns.
    db.Execute(QStringLiteral("INSERT INTO T0102052 (ACheckID, FieldName, FieldDesc, FieldIndex, FieldWidth, IsShow) "
                              "VALUES (21, 'DacvCode', '编号', 1, 150, 1), (21, 'DacvName', '名称', 2, 200, 1), "
                              "(21, 'DacvSField1', '地点', 3, 150, 1), (21, 'DacvSField2', '负责人', 4, 150, 1), "
                              "(21, 'DacvIField1', '工期', 5, 150, 1), (21, 'DacvFField1', '预算', 6, 150, 1), "
                              "(21, 'DacvDField1', '开工', 7, 150, 1)"));
    // Name and description differ by one character, 华北 against 华北区, so the test can tell which of
    // the two the grid shows.
    db.Execute(QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvClassDesc, "
                              "DacvLevelCode) VALUES (5, 20, '01', '华北', '华北区', '20.01.')"));
    // C02 is inserted before C01, so the expected order comes from sorting and not from inserting.
    // The apostrophe in O'K has to survive quoting in the search. The item of class 21 has no
    // category.
    db.Execute(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel) VALUES "
                              "(101, 20, 'C02', 'O''K 商行', 5), (102, 20, 'C01', '北方公司', 5), "
                              "(103, 21, 'P01', '新厂房', NULL)"));
}

} // namespace

TEST_P(SelAccountingOnServer, CheckItemsAreLaidOutByTheirClass)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& db = env.server.Set(QStringLiteral("demo"));
    AddCheckItems(db);
    std::unique_ptr<TSelAccountingCheckItemForm> picker(TQXCustomForm::Create<TSelAccountingCheckItemForm>());
    EXPECT_EQ(picker->btnFind, nullptr);
    platform::ClientDataSet& ds = *picker->cdsData;
    platform::ui::GridView& view = *picker->tvData;
    const auto column = [&](const char* field) { return view.ColumnByFieldName(QString::fromLatin1(field)); };

    // Sets the class before the first showing, which already fills the title.
    picker->SetCheckClass(20);
    EXPECT_EQ(picker->lbTitle->text(), QStringLiteral(" 辅助核算项目：客户"));
    // a second call with the same class keeps the loaded definition
    db.Execute(QStringLiteral("UPDATE T0102052 SET FieldDesc = '客户名称' WHERE ACheckID = 20 AND FieldName = 'DacvName'"));
    picker->SetCheckClass(20);
    picker->show();
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000  WHERE (ACheckID = 20)  ORDER BY ACheckID, DacvCode, SortCode"));
    EXPECT_EQ(Values(ds, QStringLiteral("DacvCode")), (QStringList{QStringLiteral("C01"), QStringLiteral("C02")}));
    EXPECT_EQ(column("DacvName")->Caption(), QStringLiteral("名称"));

    // The category shows through its description, right after its place.
    QStringList shown;
    // Walks the columns as they stand on screen and keeps the visible ones, so that the next check
    // covers both order and visibility.
    for (platform::ui::GridColumn* c : view.ColumnsInDisplayOrder()) {
        if (c->Visible())
            shown << c->FieldName();
    }
    EXPECT_EQ(shown, (QStringList{"DacvCode", "DacvName", "DacvClassDesc", "NullStr"}));
    // The category column holds just the number 5. It is hidden, and the description column takes
    // over its place, its caption and its width of 80.
    EXPECT_FALSE(column("DacvLevel")->Visible());
    EXPECT_EQ(column("DacvClassDesc")->Caption(), QStringLiteral("类别"));
    EXPECT_EQ(column("DacvClassDesc")->Width(), 80);
    EXPECT_EQ(Shown(view, QStringLiteral("DacvClassDesc")), QStringLiteral("华北区"));
    // Three narrow columns leave the rest of the grid to the filler.
    const int gridWidth = view.viewport()->width();
    EXPECT_TRUE(column("NullStr")->Visible());
    // The filler takes what the definition's widths leave over: a viewport of 600, for example,
    // would give 600 - 260 = 340.
    EXPECT_EQ(column("NullStr")->Width(), gridWidth - 70 - 110 - 80);

    // A column the user widened keeps its width at the next showing.
    column("DacvName")->SetWidth(160);
    picker->hide();
    picker->show();
    EXPECT_EQ(column("DacvName")->Width(), 160);
    // The name column grew from 110 to 160, so the filler gives up those 50.
    EXPECT_EQ(column("NullStr")->Width(), gridWidth - 70 - 160 - 80);

    // The quick search: begins the code, contains the name or the category.
    picker->edValue->setText(QStringLiteral("O'K"));
    picker->ApplySearch();
    EXPECT_EQ(ds.CommandText(),
              QStringLiteral("TOP 2000  WHERE (ACheckID = 20)  AND (DacvCode LIKE 'O''K%' OR DacvName LIKE '%O''K%' OR "
                             "DacvClassDesc LIKE '%O''K%')  ORDER BY ACheckID, DacvCode, SortCode"));
    EXPECT_EQ(Values(ds, QStringLiteral("DacvID")), QStringList{QStringLiteral("101")});
    picker->Choose();
    EXPECT_EQ(picker->result(), mrOk);
    // KeyValue is the DacvID of the item, not its code C02.
    EXPECT_EQ(picker->KeyValue.ToInt(), 101);

    // Another class: its definition is read; many wide columns scroll
    // without the filler.
    picker->edValue->clear();
    picker->ApplySearch();
    picker->SetCheckClass(21);
    picker->show();
    EXPECT_EQ(picker->lbTitle->text(), QStringLiteral(" 辅助核算项目：项目"));
    EXPECT_FALSE(column("NullStr")->Visible());
    // Class 21 defines no category column, so the description that stood in for it has to
    // disappear again.
    EXPECT_FALSE(column("DacvClassDesc")->Visible());
    // The width comes from the definition of class 21; the 160 set by hand under class 20 is not
    // carried over.
    EXPECT_EQ(column("DacvName")->Width(), 200);
    EXPECT_EQ(column("DacvDField1")->Caption(), QStringLiteral("开工"));
    EXPECT_EQ(Values(ds, QStringLiteral("DacvCode")), QStringList{QStringLiteral("P01")});

    // Back to the first class: read again, with the changed caption.
    picker->hide();
    // The class in between makes this a real change, unlike the repeated call at the start, so the
    // definition is read from the server again.
    picker->SetCheckClass(20);
    picker->show();
    EXPECT_EQ(column("DacvName")->Caption(), QStringLiteral("客户名称"));

    // An empty list closes with Cancel.
    picker->hide();
    picker->SetCheckClass(22);
    picker->show();
    EXPECT_TRUE(ds.IsEmpty());
    picker->Choose();
    EXPECT_EQ(picker->result(), mrCancel);
    // The 101 chosen earlier must not remain as the result of a cancelled showing.
    EXPECT_TRUE(picker->KeyValue.IsNull());
}

// Both server tests of the account picker and the check-item test run once for each backend.
INSTANTIATE_TEST_SUITE_P(Backends, SelAccountingOnServer, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
