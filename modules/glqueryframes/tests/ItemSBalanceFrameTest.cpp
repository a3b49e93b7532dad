// The auxiliary-item frame in the book host form on the in-process server
// of a temporary account set: the record after InitFrame, item types the
// list does not offer, the account filter of the item type and of the
// frozen box, the periods, loaded conditions, and the item entry (typed
// texts with their look-ups and dialogs, the drop-down lists, the type
// change, districts by dialog and by text).

#include "modules/glqueryframes/FinGLItemSBalanceIfDB_Frm.h"
#include "modules/glqueryframes/tests/BookHostForm.h"

#include "client/QXListData_DM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/DefDistrictForm.h"
#include "framework/common/SelListForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "testing/ModalSteps.h"
#include "testing/PluginFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

using platform::ClientDataSet;
using platform::Variant;

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString kAll = QStringLiteral("全部");

QStringList Values(ClientDataSet& ds, const QString& field)
{
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName(field).AsString();
    ds.First();
    return out;
}

struct ErrorRecorder {
    QStringList texts;
    platform::ui::ErrorHandler previous;
    ErrorRecorder()
    {
        previous = platform::ui::SetErrorHandler([this](QWidget*, const QString& message) { texts << message; });
    }
    ~ErrorRecorder() { platform::ui::SetErrorHandler(previous); }
};

class ItemSBalanceFrame : public ::testing::Test {
protected:
    tallytest::PluginFixture env;
    frameworktest::InProcessPlugin in{*env.shell};
    glframetest::BookHostForm book;
    TFinGLItemSBalanceIfDBFrame* frame = nullptr;

    void SetUp() override
    {
        tallytest::AccountSetDb& db = env.server.Set(QStringLiteral("demo"));
        db.Execute(QStringLiteral(
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, Frozen, "
            "DC, CurrCode, ACItemFormat) VALUES "
            "(1, '1122', '应收账款', '应收账款', 1, 1, '1.01.', 1, 0, 'D', 'RMB', 'C:Y;'), "
            "(2, '2202', '应付账款', '应付账款', 2, 1, '2.01.', 1, 0, 'C', 'RMB', 'S:Y;'), "
            "(3, '2203', '预收账款', '预收账款', 2, 1, '2.02.', 1, 1, 'C', 'RMB', 'C:Y;'), "
            "(4, '5001', '管理费用', '管理费用', 5, 1, '5.01.', 1, 0, 'D', 'RMB', 'D:Y;DR1:Y=3;'), "
            "(5, '1405', '库存商品', '库存商品', 1, 1, '1.02.', 1, 0, 'D', 'RMB', 'P:Y;W:Y;')"));
        db.Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES "
                                  "(7, 'S001', '华东钢材'), (8, 'S002', '华东铝材'), (9, 'T100', '北方木业')"));
        db.Execute(QStringLiteral("INSERT INTO T0108011 (CustGroupID, CustGroupName) VALUES (1, '批发'), (2, '零售')"));
        db.Execute(QStringLiteral(
            "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, FullName, LevelCode, PLevelCode, Levels, IsLeaf) "
            "VALUES ('d1', 10, 12, '310000', '上海', '上海', '001', NULL, 1, 0), "
            "('d2', 10, 14, '310101', '黄浦区', '上海黄浦区', '001001', '001', 2, 1), "
            "('d3', 10, 14, '310104', '徐汇区', '上海徐汇区', '001002', '001', 2, 1)"));
        // The current GL period 3 (2026-03), the ledger from period 2.
        ClientDataSet& init = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_SysInitInfo"));
        init.Edit();
        init.FieldByName(QStringLiteral("GLStartPeriodID")).SetAsInteger(2);
        init.FieldByName(QStringLiteral("GLNowPeriodID")).SetAsInteger(3);
        init.Post();

        frame = book.Place<TFinGLItemSBalanceIfDBFrame>();
        frame->InitFrame();
    }

    ClientDataSet& Where() { return *frame->cdsWhere; }
    QString Text(const char* field) { return Where().FieldByName(QLatin1String(field)).AsString(); }
    Variant Value(const char* field) { return Where().FieldByName(QLatin1String(field)).Value(); }

    void SetItemType(const QString& type)
    {
        if (Where().State() == platform::dsBrowse)
            Where().Edit();
        Where().FieldByName(QStringLiteral("ItemType")).SetAsString(type);
    }

    // A condition record as another form hands it over: the frame's own
    // fields (given values) plus the fields given, in a packet.
    QString Packet(const QMap<QString, Variant>& values, const QStringList& without = {},
                   const QStringList& extra = {})
    {
        ClientDataSet packet;
        for (int i = 0; i < Where().FieldCount(); ++i) {
            const platform::Field& f = Where().Fields(i);
            if (!without.contains(f.FieldName()))
                packet.AddField(f.FieldName(), f.DataType(), f.Size());
        }
        for (const QString& name : extra)
            packet.AddField(name, platform::FieldType::String, 20);
        packet.CreateDataSet();
        packet.Append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            packet.FieldByName(it.key()).SetValue(it.value());
        packet.Post();
        return packet.XMLData();
    }

    // Types a text into the item editor and leaves it.
    void TypeItem(const QString& text)
    {
        frame->edItemCode->SetEditText(text);
        frame->edItemCode->PostEditValue();
    }
};

TEST_F(ItemSBalanceFrame, InitFrameGivesTheDefaultsAndTheLists)
{
    EXPECT_EQ(Value("DataType").ToInt(), 1001);
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("ALLCUR"));
    EXPECT_EQ(Text("BeginCurrCode"), QStringLiteral("RMB"));
    EXPECT_EQ(Text("ItemType"), QStringLiteral("C")) << "the first of C, S, D, E the list holds";
    EXPECT_EQ(Text("ItemAcctType"), QStringLiteral("C"));
    EXPECT_EQ(Text("ItemDesc"), kAll);
    EXPECT_EQ(Text("BeginFullName"), kAll);
    EXPECT_TRUE(Value("DetailType").IsNull()) << "no detail type until conditions are loaded";
    EXPECT_TRUE(Value("OnlyIsNode").ToBool());
    EXPECT_TRUE(Value("DueTag").ToBool());
    EXPECT_TRUE(Value("Frozen").ToBool());
    EXPECT_EQ(Value("EndLevels").ToInt(), 100);
    EXPECT_EQ(frame->SourceTableName, QStringLiteral("#TAcctItemSource"));
    EXPECT_EQ(frame->BalanceTableName, QStringLiteral("#TGLItemBalance"));

    const QStringList types = Values(*frame->cdsItemType, QStringLiteral("ItemType"));
    for (const char* hidden : {"W", "P", "OG", "PO", "SO", "SYS:PG", "SYS:PM", "SYS:PC"})
        EXPECT_FALSE(types.contains(QLatin1String(hidden))) << hidden;
    EXPECT_TRUE(types.contains(QStringLiteral("SYS:CQ")));
    EXPECT_EQ(Values(*frame->cdsDetailType, QStringLiteral("ItemType")).first(), QStringLiteral("A"))
        << "the account row, ID 0, first by ID";
    EXPECT_EQ(frame->cdsItemType->ChangeCount(), 0);
    EXPECT_EQ(Values(*frame->cdsCur, QStringLiteral("CurrCode")).first(), QStringLiteral("ALLCUR"));
    // Customer accounts and the all-accounts row; 2203 is frozen but shown.
    EXPECT_EQ(Values(*frame->cdsAccount, QStringLiteral("AcctCode")),
              (QStringList{QString(), QStringLiteral("1122"), QStringLiteral("2203")}));
    EXPECT_EQ(frame->lbItemName->text(), QStringLiteral("客户"));
    EXPECT_EQ(frame->edItemCode->DisplayText(), kAll);
    EXPECT_EQ(frame->Periods().BeginPeriod(), 3);
    EXPECT_EQ(frame->Periods().EndPeriod(), 3);

    ASSERT_TRUE(book.Render(QStringLiteral("item-frame.png")));
}

TEST_F(ItemSBalanceFrame, TypesTheListLacksWorkWhenLoaded)
{
    struct Case {
        const char* type;
        const char* editor;      // the visible item editor
        bool levels;             // the level editors shown
        QStringList accounts;    // the account list
        const char* filter;      // the SQL of the item dimension
    } const cases[] = {
        {"W", "edItemCode", false, {QString(), QStringLiteral("1405")}, "WHCode IS NOT NULL"},
        {"P", "edItemCode", false, {QString(), QStringLiteral("1405")}, "PartID IS NOT NULL"},
        {"OG", "edOGCode", false, {QString()}, "OGCode IS NOT NULL"},
        {"SYS:PM", "edItemCode", true, {QString(), QStringLiteral("1405")}, nullptr},
        {"SYS:PG", "edMCa", false, {QString(), QStringLiteral("1405")}, nullptr},
    };
    for (const Case& c : cases) {
        const QString type = QLatin1String(c.type);
        frame->LoadConditions(QStringLiteral("O"), Packet({{"ItemType", type}, {"DetailType", type}}));
        EXPECT_EQ(Text("ItemType"), type);
        EXPECT_EQ(Text("DetailType"), type);
        EXPECT_EQ(frame->VisibleItemEditor()->objectName(), QLatin1String(c.editor)) << c.type;
        EXPECT_EQ(frame->edItemLevels->isVisibleTo(frame), c.levels) << c.type;
        EXPECT_FALSE(frame->lbItemName->text().isEmpty()) << c.type;
        EXPECT_EQ(Values(*frame->cdsAccount, QStringLiteral("AcctCode")), c.accounts) << c.type;
        if (c.filter) {
            EXPECT_EQ(frame->GetItemFilter(QStringLiteral("Item")), QLatin1String(c.filter)) << c.type;
        }
    }
    EXPECT_EQ(frame->lbItemName->text(), QStringLiteral("存货物料组")) << "the caption read before the list lost it";
}

TEST_F(ItemSBalanceFrame, TheItemTypeAndTheFrozenBoxFilterTheAccounts)
{
    SetItemType(QStringLiteral("S"));
    ASSERT_TRUE(frame->cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("2202"))));
    frame->TakeAccount();
    EXPECT_EQ(Value("BeginAcctID").ToInt(), 2);
    EXPECT_EQ(Value("EndAcctID").ToInt(), 2);
    EXPECT_EQ(Text("BeginFullName"), QStringLiteral("2202 - 应付账款"));
    EXPECT_EQ(frame->edBeginAcctCode->DisplayText(), QStringLiteral("应付账款"));

    // The customer type hides the supplier account: back to all accounts.
    SetItemType(QStringLiteral("C"));
    EXPECT_TRUE(Value("BeginAcctID").IsNull());
    EXPECT_TRUE(Value("EndAcctID").IsNull());
    EXPECT_EQ(Text("BeginAcctName"), kAll);
    EXPECT_EQ(Text("BeginFullName"), kAll);
    EXPECT_EQ(frame->edBeginAcctCode->DisplayText(), kAll);

    // Clearing "显示封存科目" refilters at once; the all-accounts row stays.
    ASSERT_TRUE(frame->cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("2203"))));
    frame->TakeAccount();
    frame->ckFrozen->click();
    EXPECT_FALSE(Value("Frozen").ToBool());
    EXPECT_EQ(Values(*frame->cdsAccount, QStringLiteral("AcctCode")), (QStringList{QString(), QStringLiteral("1122")}));
    EXPECT_TRUE(Value("BeginAcctID").IsNull()) << "the frozen account left the list";

    // A typed code outside the list is refused; the record keeps its account.
    frame->cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("1122")));
    frame->TakeAccount();
    Variant typed(QStringLiteral("2202"));
    QString message;
    bool error = false;
    frame->edBeginAcctCodePropertiesValidate(typed, message, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(message, QStringLiteral("输入科目代码无效。"));
    EXPECT_EQ(Value("BeginAcctID").ToInt(), 1);
}

TEST_F(ItemSBalanceFrame, PeriodsCoupleAndResolve)
{
    glframes::PeriodInputs& p = frame->Periods();
    // Begin 2009/3 and end 2008: the end year follows; with equal years an
    // end period 2 becomes 3.
    p.edBeginYear->setText(QStringLiteral("2009"));
    p.ValidateBeginYear();
    p.edBeginPeriod->setText(QStringLiteral("3"));
    p.ValidateBeginPeriod();
    p.edEndYear->setText(QStringLiteral("2008"));
    p.ValidateEndYear();
    EXPECT_EQ(p.BeginYear(), 2008) << "an end year below the begin year moves the begin year";
    p.edBeginYear->setText(QStringLiteral("2009"));
    p.ValidateBeginYear();
    EXPECT_EQ(p.EndYear(), 2009);
    p.edEndPeriod->setText(QStringLiteral("2"));
    p.ValidateEndPeriod();
    EXPECT_EQ(p.EndPeriod(), 2);
    EXPECT_EQ(p.BeginPeriod(), 2) << "the side not edited takes the edited side's period";

    // "0" and nothing give the session's year.
    const int year = QXDllExport::GetSysDate().Date().year();
    for (const char* text : {"0", ""}) {
        p.edBeginYear->setText(QLatin1String(text));
        p.ValidateBeginYear();
        EXPECT_EQ(p.BeginYear(), year) << text;
    }

    // Period 1 lies before the ledger's start (2): resolved to it. The
    // grouping names follow the layout.
    p.SetBegin(2026, 1);
    p.SetEnd(2026, 4);
    Where().Edit();
    Where().FieldByName(QStringLiteral("DetailType")).SetAsString(QStringLiteral("A"));
    ASSERT_TRUE(book.Run([&] { frame->ResolvePeriods(); }));
    EXPECT_EQ(Value("BeginPeriodID").ToInt(), 2);
    EXPECT_EQ(Value("EndPeriodID").ToInt(), 4);
    EXPECT_EQ(p.BeginPeriod(), 2);
    EXPECT_EQ(Text("ItemTypeField"), QStringLiteral("ItemName"));
    EXPECT_EQ(Text("DetailTypeField"), QStringLiteral("FullName"));

    p.SetBegin(2030, 1);
    EXPECT_FALSE(book.Run([&] { frame->ResolvePeriods(); }));
    EXPECT_EQ(book.message, QStringLiteral("输入开始会计期间无效。"));
}

TEST_F(ItemSBalanceFrame, LoadConditionsTakesWhatThePacketHas)
{
    // A packet from another form: its fields by name, the unknown one
    // skipped; mode "O" moves the period editors.
    frame->LoadConditions(QStringLiteral("O"),
                          Packet({{"ItemType", QStringLiteral("S")},
                                  {"DetailType", QStringLiteral("A")},
                                  {"ItemID", 7},
                                  {"ItemCode", QStringLiteral("S001")},
                                  {"ItemDesc", QStringLiteral("华东钢材")},
                                  {"BeginPeriodID", 2},
                                  {"EndPeriodID", 5},
                                  {"CurrCode", QStringLiteral("USD")},
                                  {"RefMCode", QStringLiteral("FAGL")},
                                  {"Unknown", QStringLiteral("x")}},
                                 {}, {QStringLiteral("Unknown")}));
    EXPECT_EQ(Text("ItemType"), QStringLiteral("S"));
    EXPECT_EQ(Text("DetailType"), QStringLiteral("A"));
    EXPECT_EQ(Value("ItemID").ToInt(), 7) << "copied after the type change cleared the item";
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("华东钢材"));
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("USD"));
    EXPECT_EQ(Text("RefMCode"), QStringLiteral("FAGL"));
    EXPECT_EQ(frame->Periods().BeginPeriod(), 2);
    EXPECT_EQ(frame->Periods().EndPeriod(), 5);
    EXPECT_EQ(frame->edItemCode->DisplayText(), QStringLiteral("华东钢材"));
    EXPECT_FALSE(frame->Busy());

    // Without DetailType: the type and every other field are taken.
    frame->LoadConditions(QString(), Packet({{"ItemType", QStringLiteral("D")}, {"CurrCode", QStringLiteral("HKD")}},
                                            {QStringLiteral("DetailType")}));
    EXPECT_EQ(Text("ItemType"), QStringLiteral("D"));
    EXPECT_EQ(Text("DetailType"), QStringLiteral("A")) << "kept, not in the packet";
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("HKD"));

    // A packet that does not decode changes nothing and says so.
    env.frame.calls.clear();
    frame->LoadConditions(QStringLiteral("O"), QStringLiteral("<not a packet"));
    EXPECT_EQ(Text("ItemType"), QStringLiteral("D"));
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("HKD"));
    EXPECT_TRUE(env.frame.calls.join(u'\n').contains(QStringLiteral("W 传入的查询条件无效"))) << env.frame.calls.join(u'\n').toStdString();
    EXPECT_FALSE(frame->Busy());
}

TEST_F(ItemSBalanceFrame, TwoSuppliersOpenTheDialogWithTheText)
{
    SetItemType(QStringLiteral("S"));
    book.refreshes = 0;
    // Cancelled: the record keeps its item, the editor shows it again and
    // the book is asked to refresh.
    QString search;
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [&](QDialog& d) {
                                         search = static_cast<TSelListForm&>(d).edValue->text();
                                         d.reject();
                                     }}};
        TypeItem(QStringLiteral("华东"));
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(search, QStringLiteral("华东"));
    EXPECT_TRUE(Value("ItemID").IsNull());
    EXPECT_EQ(Text("ItemDesc"), kAll);
    EXPECT_EQ(frame->edItemCode->DisplayText(), kAll);
    EXPECT_EQ(book.refreshes, 1);
    EXPECT_FALSE(frame->Busy());

    // Chosen in the dialog: its row.
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelListForm&>(d);
                                         picker.cdsData->Locate(QStringLiteral("SuppCode"), Variant(QStringLiteral("S002")));
                                         d.accept();
                                     }}};
        TypeItem(QStringLiteral("华东"));
    }
    EXPECT_EQ(Value("ItemID").ToInt(), 8);
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("S002"));
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("华东铝材"));

    // One match is taken without a dialog.
    TypeItem(QStringLiteral("T1"));
    EXPECT_EQ(Value("ItemID").ToInt(), 9);
    EXPECT_EQ(frame->edItemCode->DisplayText(), QStringLiteral("北方木业"));
}

TEST_F(ItemSBalanceFrame, TheBookRunsItsBatchWithTheFragments)
{
    tallytest::AccountSetDb& db = env.server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("INSERT INTO T0211008 (PeriodID, AcctID, CurrCode, SupplierID) VALUES "
                              "(3, 2, 'RMB', 7), (3, 2, 'RMB', 8), (4, 2, 'RMB', 8), (3, 1, 'RMB', NULL)"));
    db.Execute(QStringLiteral("CREATE TABLE TItemRun (N int)"));
    const QString batch = QStringLiteral("INSERT INTO TItemRun (N) SELECT COUNT(*) FROM T0211008 WHERE PeriodID >= "
                                         "@BeginPeriodID AND PeriodID <= @EndPeriodID AND @BalanceWhere");
    const auto run = [&] {
        db.Execute(QStringLiteral("DELETE FROM TItemRun"));
        EXPECT_TRUE(book.Run([&] { frame->ResolvePeriods(); })) << book.message.toStdString();
        const QString text = glframetest::Fill(batch, {{QStringLiteral("@BeginPeriodID"), Text("BeginPeriodID")},
                                         {QStringLiteral("@EndPeriodID"), Text("EndPeriodID")},
                                         {QStringLiteral("@BalanceWhere"), frame->GetBalanceWhere()}});
        EXPECT_TRUE(book.Run(nullptr, {text})) << book.message.toStdString() << ' ' << text.toStdString();
        return db.Value(QStringLiteral("SELECT N FROM TItemRun")).ToInt();
    };
    frame->LoadConditions(QStringLiteral("O"), Packet({{"ItemType", QStringLiteral("S")},
                                                       {"DetailType", QStringLiteral("A")},
                                                       {"BeginPeriodID", 3},
                                                       {"EndPeriodID", 3}}));
    frame->cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("2202")));
    frame->TakeAccount();
    TypeItem(QStringLiteral("S001"));
    EXPECT_EQ(run(), 1);
    TypeItem(QString());
    EXPECT_EQ(run(), 2) << "every supplier of the account in period 3";
    frame->Periods().SetEnd(2026, 4);
    EXPECT_EQ(run(), 3);
}

TEST_F(ItemSBalanceFrame, ARejectedTextLeavesTheBusyFlagClear)
{
    SetItemType(QStringLiteral("S"));
    ErrorRecorder errors;
    book.refreshes = 0;
    TypeItem(QStringLiteral("不存在的'供应商"));
    EXPECT_EQ(errors.texts, QStringList{QStringLiteral("输入供应商代码错误。")});
    EXPECT_FALSE(frame->Busy());
    EXPECT_EQ(book.refreshes, 0);

    // The currency change that follows still refreshes.
    frame->edCur->SetEditValue(Variant(QStringLiteral("RMB")));
    frame->edCurPropertiesEditValueChanged();
    EXPECT_EQ(book.refreshes, 1);

    // An empty text clears the item and refreshes.
    TypeItem(QStringLiteral("T1"));
    TypeItem(QString());
    EXPECT_TRUE(Value("ItemID").IsNull());
    EXPECT_EQ(Text("ItemDesc"), kAll);
}

TEST_F(ItemSBalanceFrame, DropDownsAllAndTheProject)
{
    // Customer groups: a group, then the row "全部" with its empty key.
    SetItemType(QStringLiteral("SYS:CG"));
    ASSERT_EQ(frame->VisibleItemEditor(), frame->edCustGroup);
    EXPECT_EQ(Values(*frame->cdsCustGroup, QStringLiteral("CustGroupName")),
              (QStringList{QStringLiteral("批发"), QStringLiteral("零售"), kAll}));
    EXPECT_EQ(frame->cdsCustGroup->ChangeCount(), 0) << "the row belongs to the data";
    book.refreshes = 0;
    frame->edCustGroup->SetEditValue(Variant(2));
    frame->DropDownValueChanged(frame->edCustGroup);
    EXPECT_EQ(Value("ItemID").ToInt(), 2);
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("零售"));
    EXPECT_EQ(book.refreshes, 1);
    EXPECT_TRUE(frame->btnPriorItem->isVisibleTo(frame));
    EXPECT_TRUE(frame->btnNextNext->isVisibleTo(frame));
    frame->btnNextNextClick();
    EXPECT_TRUE(Value("ItemID").IsNull());
    EXPECT_EQ(Text("ItemDesc"), kAll);
    frame->btnNextNextClick();
    EXPECT_EQ(Text("ItemDesc"), kAll) << "nothing after the last row";

    // A project: its key into Project, its code into ItemCode, no ItemID.
    ClientDataSet& projects = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_Project"));
    projects.AppendRecord({Variant(5), Variant(QStringLiteral("P-05")), Variant(QStringLiteral("新厂房"))});
    SetItemType(QStringLiteral("PJ"));
    ASSERT_EQ(frame->VisibleItemEditor(), frame->edProject);
    Where().FieldByName(QStringLiteral("ItemID")).SetAsInteger(99);
    frame->edProject->SetEditValue(Variant(5));
    frame->DropDownValueChanged(frame->edProject);
    EXPECT_EQ(Text("Project"), QStringLiteral("5"));
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("P-05"));
    EXPECT_TRUE(Value("ItemID").IsNull());
}

TEST_F(ItemSBalanceFrame, ATypeChangeEmptiesTheItemAndFollowsIntoTheDetailType)
{
    SetItemType(QStringLiteral("S"));
    TypeItem(QStringLiteral("T1"));
    ASSERT_EQ(Value("ItemID").ToInt(), 9);
    Where().FieldByName(QStringLiteral("DetailType")).SetAsString(QStringLiteral("S"));
    SetItemType(QStringLiteral("C"));
    EXPECT_TRUE(Value("ItemID").IsNull());
    EXPECT_TRUE(Value("ItemCode").IsNull());
    EXPECT_EQ(Text("ItemDesc"), kAll);
    EXPECT_EQ(Text("DetailType"), QStringLiteral("C"));
    EXPECT_EQ(Text("ItemAcctType"), QStringLiteral("C"));
    EXPECT_FALSE(frame->btnPriorItem->isVisibleTo(frame));
    EXPECT_FALSE(frame->Busy());

    // The detail type "A" stays.
    Where().FieldByName(QStringLiteral("DetailType")).SetAsString(QStringLiteral("A"));
    SetItemType(QStringLiteral("DEF:3"));
    EXPECT_EQ(Text("DetailType"), QStringLiteral("A"));
    EXPECT_EQ(Text("ItemAcctType"), QStringLiteral("3"));
    EXPECT_EQ(Values(*frame->cdsAccount, QStringLiteral("AcctCode")), (QStringList{QString(), QStringLiteral("5001")}));
}

TEST_F(ItemSBalanceFrame, ADistrictByDialogGivesItsCodeAndByTextItsLevelCode)
{
    SetItemType(QStringLiteral("SYS:CQ"));
    EXPECT_TRUE(frame->edItemLevels->isVisibleTo(frame));
    {
        tallytest::ModalSteps steps{{QStringLiteral("DefDistrictForm"), [&](QDialog& d) {
                                         auto& tree = static_cast<TDefDistrictForm&>(d);
                                         EXPECT_FALSE(tree.plModuleToolbar->isVisibleTo(&tree));
                                         tree.cdsData->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("001002")));
                                         tree.Choose();
                                     }}};
        frame->edItemCodePropertiesButtonClick();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("310104"));
    EXPECT_EQ(Text("ItemLevelCode"), QStringLiteral("001002"));
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("上海徐汇区"));
    // cdsItem: the siblings, on the chosen one.
    EXPECT_EQ(frame->cdsItem->RecordCount(), 2);
    EXPECT_TRUE(frame->btnPriorItem->isVisibleTo(frame));
    frame->btnPriorItemClick();
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("310101"));

    // An inner district can be chosen too.
    {
        tallytest::ModalSteps steps{{QStringLiteral("DefDistrictForm"), [&](QDialog& d) {
                                         auto& tree = static_cast<TDefDistrictForm&>(d);
                                         tree.cdsData->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("001")));
                                         tree.Choose();
                                     }}};
        frame->edItemCodePropertiesButtonClick();
    }
    EXPECT_EQ(Text("ItemLevelCode"), QStringLiteral("001"));

    // Typed: the level code in ItemCode too.
    TypeItem(QStringLiteral("黄浦"));
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("001001"));
    EXPECT_EQ(Text("ItemLevelCode"), QStringLiteral("001001"));
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("上海黄浦区"));
    ErrorRecorder errors;
    TypeItem(QStringLiteral("北京"));
    EXPECT_EQ(errors.texts, QStringList{QStringLiteral("输入城市与区域无效。")});
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("001001"));
}

} // namespace
