// The district tree on the in-process server: the type presets of the
// node dialog, full names joined without separator (also after a move),
// NULL for empty texts, the address-in-use refusal and the plain picker.

#include "framework/common/masterdata/DefDistrictForm.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataTreeView.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

using platform::Variant;

namespace {

struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return 1;
    }
};

class DefDistrictForms : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        StartFramework();
        // 中国 (11) > 湖北省 (12, InFull) > 武汉地区 (13) > 江岸区 (15, InFull);
        // 湖北省 > 宜昌市 (14); 上海 (16) at the top.
        Db().Execute(QStringLiteral(
            "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, FullName, LevelCode, PLevelCode, Levels, IsLeaf, "
            "InFull, Frozen) VALUES ('{CN}', 10, 11, '01', '中国', '中国', '01.', NULL, 1, 0, 0, 0), "
            "('{HB}', 10, 12, '01.01', '湖北省', '湖北省', '01.01.', '01.', 2, 0, 1, 0), "
            "('{WH}', 10, 13, '01.01.01', '武汉地区', '湖北省武汉地区', '01.01.01.', '01.01.', 3, 0, 0, 0), "
            "('{JA}', 10, 15, '01.01.01.01', '江岸区', '湖北省江岸区', '01.01.01.01.', '01.01.01.', 4, 1, 1, 0), "
            "('{YC}', 10, 14, '01.01.02', '宜昌市', '湖北省宜昌市', '01.01.02.', '01.01.', 3, 1, 0, 0), "
            "('{SH}', 10, 16, '02', '上海', '上海', '02.', NULL, 1, 1, 0, 0)"));
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    TDefDistrictForm& Open()
    {
        form.reset(TQXCustomForm::Create<TDefDistrictForm>());
        form->show();
        return *form;
    }
    void Select(const QString& id)
    {
        form->cdsData->Locate(QStringLiteral("ID"), Variant(id));
        form->tvTree->SelectKey(form->cdsData->FieldByName(QStringLiteral("LevelCode")).Value());
    }
    // The node dialog opened in a mode on the selected node (not shown).
    TDefDistrictMForm& Dialog(const QString& mode)
    {
        auto* d = static_cast<TDefDistrictMForm*>(form->EditDialog());
        d->EditMode = mode;
        d->Prepare();
        return *d;
    }

    std::unique_ptr<TDefDistrictForm> form;
};

TEST_P(DefDistrictForms, TypePresetsOfANewNode)
{
    Open();
    struct Case {
        const char16_t* node;
        const char* mode;
        int type;  // 16 stands for none checked as well as 区域
        bool anyChecked;
        bool inFull;
    } const cases[] = {
        {u"{CN}", "-1", 12, true, true},   // a country's child is a state
        {u"{HB}", "-1", 14, true, false},  // a province's child a city, not passing its name on
        {u"{WH}", "-1", 14, true, false},  // a region under a province: as the province's child
        {u"{JA}", "-1", 16, true, false},  // an urban district's child an area
        {u"{SH}", "-1", 16, false, false}, // an area at the top: nothing to follow
        {u"{YC}", "0", 14, true, false},   // a sibling takes the node's own type
        {u"{WH}", "0", 13, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.node).toStdString() + " " + c.mode);
        Select(QString::fromUtf16(c.node));
        TDefDistrictMForm& d = Dialog(QString::fromLatin1(c.mode));
        EXPECT_EQ(d.CheckedType(), c.type);
        EXPECT_EQ(d.rbArea->isChecked() || d.CheckedType() != 16, c.anyChecked);
        EXPECT_EQ(d.ckInFull->isChecked(), c.inFull);
        EXPECT_TRUE(d.edName->text().isEmpty());
    }
    // A click on 城区 passes the name on; on 行政区 it does not.
    Select(QStringLiteral("{HB}"));
    TDefDistrictMForm& d = Dialog(QStringLiteral("-1"));
    d.rbBlock->click();
    EXPECT_TRUE(d.ckInFull->isChecked());
    d.rbCnty->click();
    EXPECT_FALSE(d.ckInFull->isChecked());
}

TEST_P(DefDistrictForms, SavedNamesJoinWithoutSeparatorAndEmptyTextsAreNull)
{
    TDefDistrictForm& f = Open();
    Select(QStringLiteral("{HB}"));
    TDefDistrictMForm& d = Dialog(QStringLiteral("-1"));
    d.edName->setText(QStringLiteral(" 武汉市 "));
    d.edInfoA->setText(QStringLiteral("  "));
    d.edInfoB->setText(QStringLiteral("027"));
    ASSERT_TRUE(d.Save());
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("FullName")).AsString(), QStringLiteral("湖北省武汉市"));
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("LevelCode")).AsString(), QStringLiteral("01.01.03."));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0110100 WHERE Name = '武汉市' AND InfoA IS NULL AND "
                                        "InfoB = '027' AND TypeID = 14")).ToInt(), 1);

    // Renaming the province rewrites the names below it, joined directly.
    Select(QStringLiteral("{HB}"));
    TDefDistrictMForm& e = Dialog(QStringLiteral("{HB}"));
    e.edName->setText(QStringLiteral("鄂"));
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT FullName FROM T0110100 WHERE ID = '{JA}'")).ToString(),
              QStringLiteral("鄂江岸区"));

    // A move keeps the district rule: the old prefix goes, the new joins directly.
    Select(QStringLiteral("{YC}"));
    LevelTreeOps ops(*QXDllExport::AppServer, LevelTreeScheme::Districts());
    ops.MoveSubtree(LevelNode::FromRow(*f.cdsData, f.Scheme()), QStringLiteral("01.01.01.01."), QStringLiteral("鄂江岸区"),
                    5);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT FullName FROM T0110100 WHERE ID = '{YC}'")).ToString(),
              QStringLiteral("鄂江岸区宜昌市"));

    // An edit of a district another user deleted writes nothing.
    Select(QStringLiteral("{SH}"));
    TDefDistrictMForm& gone = Dialog(QStringLiteral("{SH}"));
    Db().Execute(QStringLiteral("DELETE FROM T0110100 WHERE ID = '{SH}'"));
    Messages messages;
    gone.edName->setText(QStringLiteral("上海市"));
    EXPECT_FALSE(gone.Save());
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 保存失败，城市/地区已经被其他用户删除。")});
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0110100 WHERE ID = '{SH}'")).ToInt(), 0);
}

TEST_P(DefDistrictForms, AnAddressInTheSubtreeRefusesTheDelete)
{
    Db().Execute(QStringLiteral("INSERT INTO T0100095 (AddressID, CustomerID, DistrictID) VALUES (1, 7, '{JA}')"));
    Messages messages;
    TDefDistrictForm& f = Open();
    Select(QStringLiteral("{HB}"));
    f.DeleteNode();
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("warning 城市/地区已经被使用，不可以删除。")));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0110100")).ToInt(), 6);
    Db().Execute(QStringLiteral("UPDATE T0100095 SET DistrictID = '{SH}'"));
    Select(QStringLiteral("{HB}"));
    f.DeleteNode();
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0110100")).ToInt(), 2);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT IsLeaf FROM T0110100 WHERE ID = '{CN}'")).ToInt(), 1);
}

TEST_P(DefDistrictForms, PickersLeafOnlyOrAnyNode)
{
    TDefDistrictForm& f = Open();
    EXPECT_EQ(f.lbTitle->text(), QStringLiteral(" 城市/地区"));
    EXPECT_EQ(f.sbMoveNode->toolTip(), QStringLiteral("变更城市/地区的父项位置"));
    Select(QStringLiteral("{HB}"));
    EXPECT_EQ(frameworktest::ErrorOf([&] { f.Choose(); }), QStringLiteral("只能选择最底级的城市/地区。"));
    f.hide();
    f.LeafOnly = false;
    f.InitialLevelCode = QStringLiteral("01.01.");
    f.show();
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("{HB}"));
    f.Choose();
    EXPECT_EQ(f.ResultValue.ToString(), QStringLiteral("湖北省"));
}

INSTANTIATE_TEST_SUITE_P(Backends, DefDistrictForms, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
