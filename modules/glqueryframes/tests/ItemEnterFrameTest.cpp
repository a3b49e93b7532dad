// The one-line item picker in the book host form on the in-process server
// of a temporary account set: the record after InitConditions, the type
// change, typed texts of every look-up kind (one and two matches, a quote
// in the text, refused texts), the pick dialogs, the drop-down lists with
// "全部" and the project, stepping at the list ends, regions typed and
// picked, and the host's reload after every new choice only.

#include "modules/glqueryframes/FinGLItemEnterIfDBFrame.h"
#include "modules/glqueryframes/tests/ItemFrameCase.h"

#include "client/QXListDataDM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/common/masterdata/DefDistrictForm.h"
#include "framework/common/pickers/SelListForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "testing/ClusterSkip.h"
#include "testing/ModalSteps.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <gtest/gtest.h>

namespace {

using itemframetest::kAll;
using Errors = itemframetest::ErrorRecorder;

// Runs the picker without a book around it. SetUp builds an account set, a plugin shell and a host
// form for each test, so ID values and reload counts start afresh every time.
class ItemEnterFrame : public ::testing::TestWithParam<tallytest::Backend> {
protected:
    // The order of these members matters: they are destroyed from the last to the first, so the
    // host form with the picker goes before the plugin, and the plugin before the account set that
    // it works on.
    std::unique_ptr<tallytest::PluginFixture> fixture;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
    std::unique_ptr<glframetest::BookHostForm> host;
    // Created with the host's panel as its parent, which deletes it together with the form; hence
    // a plain pointer.
    TFinGLItemEnterIfDBFrame* frame = nullptr;
    // Counts the calls to OnReload. Tests set it to 0 when the steps before have already caused
    // reloads.
    int reloads = 0;

    void SetUp() override
    {
        // On this way out the fixture, the host and the frame are all still null, so nothing in a
        // test body could be used.
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        fixture = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        in = std::make_unique<frameworktest::InProcessPlugin>(*fixture->shell);
        host = std::make_unique<glframetest::BookHostForm>();
        // The rows are written before the picker exists, so nothing it reads while being set up
        // can miss them.
        tallytest::AccountSetDb& db = fixture->server.Set(QStringLiteral("demo"));
        // S002's name is S003's code; O'Brien carries a quote.
        db.Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES "
                                  "(7, 'S001', '华东钢材'), (8, 'S002', 'S003'), (9, 'S003', '北方木业'), "
                                  "(10, 'S004', 'O''Brien')"));
        db.Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (3, 'F1', 'W01', '成品库')"));
        db.Execute(QStringLiteral("INSERT INTO T0108011 (CustGroupID, CustGroupName) VALUES (1, '批发'), (2, '零售')"));
        // One parent, 001, with two children, 001001 and 001002. The shared parent code is what
        // makes the two districts siblings for the arrows.
        db.Execute(QStringLiteral(
            "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, FullName, LevelCode, PLevelCode, Levels, IsLeaf) "
            "VALUES ('d1', 10, 12, '310000', '上海', '上海', '001', NULL, 1, 0), "
            "('d2', 10, 14, '310101', '黄浦区', '上海黄浦区', '001001', '001', 2, 1), "
            "('d3', 10, 14, '310104', '徐汇区', '上海徐汇区', '001002', '001', 2, 1)"));
        // 原料 is the full name of M1 and also the beginning of 原料辅料, so a typed 原料 shows that the
        // exact name wins over the longer one. M2 lies in another group and tests the limit
        // between PM and PC.
        db.Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, FullName, LevelCode, Levels) VALUES "
                                  "(31, 10, 'M1', '原料', '原料', '01', 1), (33, 10, 'M3', '原料辅料', '原料辅料', '02', 1), "
                                  "(32, 20, 'M2', '包装', '包装', '01', 1)"));
        // The same trap for the classes: 华南 is the whole name of K1 and the beginning of K2's.
        db.Execute(QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvFullName, "
                                  "DacvLevelCode, DacvLevels) VALUES (41, 3, 'K1', '华南', '华南区', '001', 1), "
                                  "(42, 3, 'K2', '华南二', '华南区二', '002', 1)"));
        // The two rows differ in ACheckID, so a look-up for DEF:3 must find 甲项目 and never 乙项目,
        // which belongs to 4.
        db.Execute(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName) VALUES "
                                  "(51, 3, 'X01', '甲项目'), (52, 4, 'X02', '乙项目')"));

        frame = new TFinGLItemEnterIfDBFrame(host->plNote);
        // Connected before InitConditions, so a reload during the set-up would be counted as well.
        // Each reload has to ask for everything, which the check on the argument makes sure of.
        frame->OnReload = [this](bool all) {
            EXPECT_TRUE(all);
            ++reloads;
        };
        frame->InitConditions();
        // The picker starts suspended and reports no choice to the host until this is cleared, so
        // it comes last.
        frame->Suspended = false;
    }

    ClientDataSet& Where() { return *frame->cdsWhere; }
    QString Text(const char* field) { return Where().FieldByName(QLatin1String(field)).AsString(); }
    Variant Value(const char* field) { return Where().FieldByName(QLatin1String(field)).Value(); }
    // Tells whether the widget would be seen if the frame were shown, so the arrows can be tested
    // without showing the host form.
    bool Shown(QWidget* w) { return w->isVisibleTo(frame); }

    // Enters a text as a user would: the first call changes the text, the second commits it and so
    // starts the look-up.
    void Type(const QString& text)
    {
        frame->edItemCode->SetEditText(text);
        frame->edItemCode->PostEditValue();
    }
    // Setting the value by code is followed by the change handler, which does the real work: it
    // copies the row into the record and reloads. An empty key stands for "全部".
    void Choose(platform::ui::LookupComboBox* editor, const Variant& key)
    {
        editor->SetEditValue(key);
        frame->DropDownValueChanged(editor);
    }
};

TEST_P(ItemEnterFrame, InitConditionsGivesOneRowOfAllAndRunsOnce)
{
    EXPECT_EQ(Where().RecordCount(), 1);
    EXPECT_EQ(Value("DataType").ToInt(), 1001);
    EXPECT_EQ(Text("ItemDesc"), kAll);
    EXPECT_EQ(frame->edItemCode->DisplayText(), kAll);
    // These fields must be present even though the picker alone does not fill all of them here;
    // the loop checks their existence, not their values.
    for (const char* f : {"DetailType", "DetailCode", "DetailProject", "ItemFTCode", "Project"})
        EXPECT_TRUE(Where().FindField(QLatin1String(f))) << f;
    EXPECT_EQ(frame->VisibleEditor(), frame->edItemCode);
    EXPECT_FALSE(Shown(frame->btnPriorItem));
    EXPECT_FALSE(Shown(frame->btnNextNext));
    EXPECT_EQ(frame->size(), QSize(256, 18));
    // The conditions can be set up only once per picker; a second call is refused with an
    // exception, so a host that wants a new start needs a new frame.
    EXPECT_THROW(frame->InitConditions(), platform::Error);

    // A second picker without host or reload handler shows the state straight after
    // InitConditions, which SetUp has already changed on the shared one.
    TFinGLItemEnterIfDBFrame fresh;
    fresh.InitConditions();
    EXPECT_TRUE(fresh.Suspended) << "until the host has finished preparing";
}

TEST_P(ItemEnterFrame, TheTypeChangeResetsToAllWithoutAReload)
{
    frame->SetItemType(QStringLiteral("S"));
    // A real supplier has to be chosen first, or the reset to "全部" after the type change could not
    // be seen.
    Type(QStringLiteral("S001"));
    ASSERT_EQ(Value("ItemID").ToInt(), 7);
    reloads = 0;
    frame->SetItemType(QStringLiteral("LEVEL:3"));
    EXPECT_EQ(Text("ItemType"), QStringLiteral("LEVEL:3"));
    EXPECT_EQ(Text("ItemAcctType"), QStringLiteral("3"));
    EXPECT_TRUE(Value("ItemID").IsNull());
    EXPECT_TRUE(Value("ItemCode").IsNull());
    EXPECT_EQ(Text("ItemDesc"), kAll);
    EXPECT_EQ(frame->edItemCode->DisplayText(), kAll);
    // The list belonging to the old type is closed, so the arrows cannot step through suppliers
    // once a class is being asked for.
    EXPECT_FALSE(frame->cdsItem->Active());
    EXPECT_EQ(reloads, 0);
    for (const char* type : {"SYS:DC", "DEF:12", "SYS:SQ", "X"}) {
        frame->SetItemType(QLatin1String(type));
        // ItemAcctType is the part after the colon: LEVEL:3 gives 3 and DEF:12 gives 12. A type
        // without a colon, such as X, is kept whole, as section does when it finds no separator.
        EXPECT_EQ(Text("ItemAcctType"), QString::fromLatin1(type).section(u':', -1)) << type;
    }
    EXPECT_EQ(frame->VisibleEditor(), frame->edItemCode) << "an unknown code shows the item editor";
    // The loop has ended on X, a type with no dialog or look-up. No modal step is queued, so a
    // dialog opened here would have nothing to close it.
    frame->edItemCodePropertiesButtonClick();
    Type(QStringLiteral("abc"));
    EXPECT_EQ(Text("ItemDesc"), kAll) << "no dialog and no look-up for it";
    EXPECT_EQ(frame->edItemCode->DisplayText(), kAll);
    EXPECT_EQ(reloads, 0);
}

TEST_P(ItemEnterFrame, TypedTextsOfEveryKind)
{
    // One row per typed text. A null desc marks a refusal and then only message counts; an id of 0
    // means that ItemID stays empty, as for warehouses and regions, which are identified by their
    // codes.
    struct Case {
        const char* type;
        const char* text;
        int id;               // ItemID, 0 for empty
        const char* code;     // ItemCode
        const char* level;    // ItemLevelCode
        const char* desc;     // ItemDesc; nullptr: refused with message
        const char* message;
    } const cases[] = {
        {"S", "S001", 7, "S001", nullptr, "华东钢材", nullptr},
        {"S", "北方木业", 9, "S003", nullptr, "北方木业", nullptr},
        // One supplier's code and another's name: the first by code.
        {"S", "S003", 8, "S002", nullptr, "S003", nullptr},
        {"S", "O'Brien", 10, "S004", nullptr, "O'Brien", nullptr},
        {"S", "S00", 0, nullptr, nullptr, nullptr, "未找到指定供应商编号记录！"},
        {"S", "x' OR '1'='1", 0, nullptr, nullptr, nullptr, "未找到指定供应商编号记录！"},
        {"C", "C1", 0, nullptr, nullptr, nullptr, "未找到指定客户编号记录！"},
        {"E", "E1", 0, nullptr, nullptr, nullptr, "未找到指定职员号记录！"},
        {"W", "成品库", 0, "W01", nullptr, "成品库", nullptr},
        {"P", "P9", 0, nullptr, nullptr, nullptr, "未找到指定存货编码记录！"},
        {"SYS:CQ", "黄浦", 0, "001001", "001001", "上海黄浦区", nullptr},
        {"SYS:SQ", "上海", 0, "001", "001", "上海", nullptr},
        {"SYS:SQ", "北京", 0, nullptr, nullptr, nullptr, "输入城市与区域无效。"},
        {"SYS:PM", "原料", 31, "M1", "01", "原料", nullptr},
        {"SYS:PC", "M1", 0, nullptr, nullptr, nullptr, "输入存货分类无效。"},
        {"LEVEL:3", "华南", 41, "K1", "001", "华南区", nullptr},
        {"LEVEL:4", "K1", 0, nullptr, nullptr, nullptr, "未找到指定辅助核算项分类记录！"},
        {"LEVEL:x", "K1", 0, nullptr, nullptr, nullptr, "未找到指定辅助核算项分类记录！"},
        {"DEF:3", "X01", 51, "X01", nullptr, "甲项目", nullptr},
        {"DEF:3", "甲", 51, "X01", nullptr, "甲项目", nullptr},
        {"DEF:3", "X0", 0, nullptr, nullptr, nullptr, "未找到指定辅助核算项记录！"},
        {"DEF:3", "乙", 0, nullptr, nullptr, nullptr, "未找到指定辅助核算项记录！"},
    };
    for (const Case& c : cases) {
        // Sets the item back to "全部" before each text, so a refused case can expect "全部" and an
        // empty code whatever the case before had chosen.
        frame->SetItemType(QLatin1String(c.type));
        // Lives for one round only, so each case sees just its own messages.
        Errors errors;
        reloads = 0;
        Type(QString::fromUtf8(c.text));
        const std::string what = std::string(c.type) + " " + c.text;
        if (!c.desc) {
            // Exactly one message, and the one for this type. S00 is refused although four codes
            // begin with it: unlike a part of a name, such as 甲 for 甲项目, a part of a code does not
            // match.
            EXPECT_EQ(errors.texts, QStringList{QString::fromUtf8(c.message)}) << what;
            EXPECT_EQ(Text("ItemDesc"), kAll) << what;
            EXPECT_TRUE(Value("ItemCode").IsNull()) << what;
            EXPECT_EQ(reloads, 0) << what;
        } else {
            EXPECT_TRUE(errors.texts.isEmpty()) << what << ' ' << errors.texts.join(u' ').toStdString();
            // Null and 0 are treated alike here, so the id column can stay a plain number.
            EXPECT_EQ(Value("ItemID").IsNull() ? 0 : Value("ItemID").ToInt(), c.id) << what;
            EXPECT_EQ(Text("ItemCode"), QString::fromUtf8(c.code)) << what;
            EXPECT_EQ(Text("ItemLevelCode"), c.level ? QString::fromUtf8(c.level) : QString()) << what;
            EXPECT_EQ(Text("ItemDesc"), QString::fromUtf8(c.desc)) << what;
            EXPECT_EQ(frame->edItemCode->DisplayText(), QString::fromUtf8(c.desc)) << what;
            // One choice, one reload: the fields are written one after the other, but the host
            // must hear of it only once.
            EXPECT_EQ(reloads, 1) << what;
        }
        // Checked after refusals too, since a mark left set would make the picker ignore the next
        // case.
        EXPECT_FALSE(frame->Busy()) << what;
    }
    // The warehouse is keyed by plant and code.
    frame->SetItemType(QStringLiteral("W"));
    // The type W01 needs the plant as well, as a warehouse code alone need not be unique; the
    // look-up fills ItemFTCode with F1 beside the code.
    Type(QStringLiteral("W01"));
    EXPECT_EQ(Text("ItemFTCode"), QStringLiteral("F1"));
    // A refused text keeps the value before it; an empty text is "全部" without a reload.
    Errors errors;
    Type(QStringLiteral("W99"));
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("W01"));
    // Cleared here so that the 0 expected below speaks for the empty text alone, not for the
    // warehouse chosen before it.
    reloads = 0;
    Type(QString());
    EXPECT_EQ(Text("ItemDesc"), kAll);
    EXPECT_TRUE(Value("ItemCode").IsNull());
    // The plant has to go together with the code; left behind, it would still narrow a condition
    // that claims to cover all items.
    EXPECT_TRUE(Value("ItemFTCode").IsNull());
    EXPECT_EQ(reloads, 0);
}

TEST_P(ItemEnterFrame, APickedSupplierStepsThroughTheDialogsList)
{
    frame->SetItemType(QStringLiteral("S"));
    // Cancelled: nothing changes, no reload.
    {
        // The cancelled dialog comes first, while the strip still shows "全部", so that any change
        // it made would be visible.
        tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [](QDialog& d) { d.reject(); }}};
        frame->edItemCodePropertiesButtonClick();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(Text("ItemDesc"), kAll);
    EXPECT_EQ(reloads, 0);
    bool ticked = false;
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelListForm&>(d);
                                         if (auto* open = d.findChild<QCheckBox*>(QStringLiteral("ckOpen")))
                                             ticked = open->isChecked();
                                         // S002 is the second of four rows, so both arrows must
                                         // show after the choice and each direction can be walked
                                         // to its end.
                                         picker.cdsData->Locate(QStringLiteral("SuppCode"), Variant(QStringLiteral("S002")));
                                         d.accept();
                                     }}};
        frame->edItemCodePropertiesButtonClick();
    }
    EXPECT_EQ(Value("ItemID").ToInt(), 8);
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("S002"));
    EXPECT_EQ(reloads, 1);
    // The picker keeps the dialog's whole list, not just the chosen row; the arrows step through
    // it.
    EXPECT_EQ(frame->cdsItem->RecordCount(), 4);
    EXPECT_TRUE(Shown(frame->btnPriorItem));
    EXPECT_TRUE(Shown(frame->btnNextNext));
    ASSERT_TRUE(host->Render(QStringLiteral("item-enter-frame.png")));

    frame->btnPriorItemClick();
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("S001"));
    EXPECT_EQ(frame->edItemCode->DisplayText(), QStringLiteral("华东钢材"));
    EXPECT_FALSE(Shown(frame->btnPriorItem)) << "the first row";
    EXPECT_EQ(reloads, 2);
    // The reload count must stay at 2, because a click that does not move the cursor is not a new
    // choice.
    frame->btnPriorItemClick();
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("S001"));
    EXPECT_EQ(reloads, 2) << "nothing before the first row";
    // From S001 the three steps go to S002, S003 and S004, each with its own reload: 2 + 3 = 5.
    for (int i = 0; i < 3; ++i)
        frame->btnNextNextClick();
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("S004"));
    EXPECT_FALSE(Shown(frame->btnNextNext));
    EXPECT_EQ(reloads, 5);
    frame->btnNextNextClick();
    EXPECT_EQ(reloads, 5) << "nothing after the last row";

    // A typed value leaves the list and the arrows as they were.
    Type(QStringLiteral("S001"));
    // The list still stands on S004 in row 4 although the item is now S001. The arrows belong to
    // the place in the list, so the next step starts from there and not from the typed supplier.
    EXPECT_EQ(frame->cdsItem->RecNo(), 4);
    EXPECT_TRUE(Shown(frame->btnPriorItem));
    frame->FreeSelectors();
    EXPECT_FALSE(frame->cdsItemType->Active());
}

TEST_P(ItemEnterFrame, DropDownsWithAllFirstAndTheProject)
{
    frame->SetItemType(QStringLiteral("SYS:CG"));
    ASSERT_EQ(frame->VisibleEditor(), frame->edCustGroup);
    ASSERT_TRUE(frame->cdsItem->Active());
    ClientDataSet& groups = *frame->cdsCustGroup;
    groups.First();
    EXPECT_EQ(groups.FieldByName(QStringLiteral("CustGroupName")).AsString(), kAll);
    // Two groups from the table and the added row "全部" in front make three.
    EXPECT_EQ(groups.RecordCount(), 3);
    EXPECT_EQ(groups.ChangeCount(), 0) << "the row belongs to the data";
    EXPECT_EQ(reloads, 0);

    // While suspended, the host's own writes do not reload.
    frame->Suspended = true;
    // The value is set and handled as usual, but the host hears nothing while Suspended is true;
    // that lets it fill in conditions without starting a load for each.
    Choose(frame->edCustGroup, Variant(1));
    EXPECT_EQ(reloads, 0);
    frame->Suspended = false;

    // 零售 is the last of the three rows, so only the previous arrow remains.
    Choose(frame->edCustGroup, Variant(2));
    EXPECT_EQ(Value("ItemID").ToInt(), 2);
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("零售"));
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(Shown(frame->btnPriorItem));
    EXPECT_FALSE(Shown(frame->btnNextNext)) << "the last row";
    frame->btnPriorItemClick();
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("批发"));
    // The step from 批发 lands on "全部", which clears the item and hides both arrows, yet still
    // counts as a new choice: reloads go from 2 to 3.
    frame->btnPriorItemClick();
    EXPECT_EQ(Text("ItemDesc"), kAll) << "back from the second row: the row 全部";
    EXPECT_TRUE(Value("ItemID").IsNull());
    EXPECT_FALSE(Shown(frame->btnPriorItem));
    EXPECT_FALSE(Shown(frame->btnNextNext));
    EXPECT_EQ(reloads, 3);

    Choose(frame->edCustGroup, Variant(1));
    // An empty key must lead to the same state as stepping back onto "全部".
    Choose(frame->edCustGroup, Variant());
    EXPECT_TRUE(Value("ItemID").IsNull());
    EXPECT_EQ(Text("ItemDesc"), kAll);
    EXPECT_FALSE(Shown(frame->btnNextNext));

    // A project: its text key in Project, its code in ItemCode, never in ItemID.
    ClientDataSet& projects = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_Project"));
    // The values go in by position: key, code, name. They are added before the type is set, so the
    // drop-down finds them when it opens.
    projects.AppendRecord({Variant(5), Variant(QStringLiteral("P-05")), Variant(QStringLiteral("新厂房"))});
    projects.AppendRecord({Variant(6), Variant(QStringLiteral("P-06")), Variant(QStringLiteral("旧仓库"))});
    frame->SetItemType(QStringLiteral("PJ"));
    ASSERT_EQ(frame->VisibleEditor(), frame->edProject);
    Choose(frame->edProject, Variant(5));
    // The key 5 is stored as the text "5" in Project. A condition that looked at ItemID would find
    // nothing for a project.
    EXPECT_EQ(Text("Project"), QStringLiteral("5"));
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("P-05"));
    EXPECT_TRUE(Value("ItemID").IsNull());
    frame->btnNextNextClick();
    EXPECT_EQ(Text("Project"), QStringLiteral("6"));
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("P-06"));
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("旧仓库"));
    EXPECT_TRUE(Value("ItemID").IsNull());
    frame->edProject->DropDown();
    QApplication::processEvents();
    // The list exists only once the drop-down has opened, and the next lines use it without a
    // further test, so a null must end the test here.
    ASSERT_TRUE(frame->edProject->ListView());
    EXPECT_TRUE(host->RenderWithPopup(QStringLiteral("item-enter-frame-projects.png"),
                                      frame->edProject->ListView()->window()));
    frame->edProject->CloseUp(false);
}

// The sales-organisation drop-down lists the account set's organisations
// (the shell's list SalOG) after "全部"; a choice gives its code.
TEST_P(ItemEnterFrame, TheSalesOrganisationDropDownListsTheOrganisations)
{
    fixture->server.Set(QStringLiteral("demo")).Execute(
        QStringLiteral("INSERT INTO T0108101 (OGCode, OGName) VALUES ('G1', '华东事业部'), ('G2', '华南事业部')"));
    // The shell keeps its own copy of the list, so the rows just inserted appear only after it has
    // been reopened, and that has to happen before the type change uses the list.
    fixture->shell->ReopenListDataSet(QStringLiteral("CDS_SalOG"));
    frame->SetItemType(QStringLiteral("OG"));
    ASSERT_EQ(frame->VisibleEditor(), frame->edOGCode);
    QStringList names;
    for (frame->cdsOGCode->First(); !frame->cdsOGCode->Eof(); frame->cdsOGCode->Next())
        names << frame->cdsOGCode->FieldByName(QStringLiteral("OGName")).AsString();
    EXPECT_EQ(names, (QStringList{kAll, QStringLiteral("华东事业部"), QStringLiteral("华南事业部")}));
    // This key is a text, unlike the numbers of the customer groups, and it goes into ItemCode.
    Choose(frame->edOGCode, Variant(QStringLiteral("G2")));
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("G2"));
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("华南事业部"));
}

TEST_P(ItemEnterFrame, ARegionPickedGivesItsCodeAndItsSiblings)
{
    frame->SetItemType(QStringLiteral("SYS:CQ"));
    {
        tallytest::ModalSteps steps{{QStringLiteral("DefDistrictForm"), [&](QDialog& d) {
                                         auto& tree = static_cast<TDefDistrictForm&>(d);
                                         // With LeafOnly false the tree also accepts a region that
                                         // has districts below it, so a whole city can be chosen.
                                         EXPECT_FALSE(tree.LeafOnly);
                                         tree.cdsData->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("001001")));
                                         d.accept();
                                     }}};
        frame->edItemCodePropertiesButtonClick();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("310101")) << "picked: the region's code";
    EXPECT_EQ(Text("ItemLevelCode"), QStringLiteral("001001"));
    // Only 黄浦区 and 徐汇区, the two rows under 001; their parent 上海 is not in the list that the arrows
    // use.
    EXPECT_EQ(frame->cdsItem->RecordCount(), 2) << "the siblings";
    EXPECT_TRUE(Shown(frame->btnNextNext));
    frame->btnNextNextClick();
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("310104"));
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("上海徐汇区"));
    // One reload for the picked district and one for the step to its sibling.
    EXPECT_EQ(reloads, 2);
    Type(QStringLiteral("黄浦"));
    // The same district gave 310101 when it was picked. Code that reads ItemCode for a region has
    // to allow for both forms, while ItemLevelCode was 001001 for the picked one as well.
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("001001")) << "typed: its level code";
}

INSTANTIATE_TEST_SUITE_P(Backends, ItemEnterFrame, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<tallytest::Backend>& backend) {
                             // Gives each run the backend's text as the end of its name, so a
                             // failure shows at once which backend it came from.
                             return tallytest::BackendText(backend.param);
                         });

} // namespace
