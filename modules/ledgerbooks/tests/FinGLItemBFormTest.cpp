// The check-item general ledger and its linked twin on the in-process server
// of a temporary account set with the check items of ItemLedgerSeed.h: the
// three begin-period cases, unposted vouchers on and off, the begin-period
// check, the column layout for foreign currency and quantities, the
// module parameters (reset and keep), the drill-down packet of an ordinary
// item and of a sales office, the linked twin's drill-down right, packet
// and printing, and both forms opened by the plug-in library by their
// module codes. The shared rules are also tested without a server.

#include "modules/ledgerbooks/FinGLItemBForm.h"
#include "modules/bookbase/tests/ItemBookFormCase.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/glqueryframes/GLItemConditionFrame.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ClusterSkip.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// ---- the rules without a server ----------------------------------------------------

TEST(ItemBookRules, TextsAndChecks)
{
    // Kind 0 reads the same as kind 3: the year sum's text also serves a value outside 1 to 3.
    EXPECT_TEXT(TFinGLItemBForm::DataTypeText(1), QStringLiteral("期初余额"));
    EXPECT_TEXT(TFinGLItemBForm::DataTypeText(2), QStringLiteral("本期发生"));
    EXPECT_TEXT(TFinGLItemBForm::DataTypeText(3), QStringLiteral("本年累计"));
    EXPECT_TEXT(TFinGLItemBForm::DataTypeText(0), QStringLiteral("本年累计"));
    EXPECT_TEXT(bookbase::NoDataPrompt(QStringLiteral("供应商总账")),
              QStringLiteral("请指定供应商总账查询条件后，单击刷新数据按钮！"));
    // The levels that allow a drill-down are 1 to 3 with both ends included; the loop after this
    // one takes the nearest values outside, 0 and 4, and a negative one.
    for (int level : {1, 2, 3})
        EXPECT_TRUE(bookbase::CanDrill(level)) << level;
    for (int level : {0, 4, -1})
        EXPECT_FALSE(bookbase::CanDrill(level)) << level;
    // The begin period comes first, the GL start second. Equal periods pass, so a query may begin
    // in the start period itself; 1 against 2 must throw.
    EXPECT_NO_THROW(bookbase::CheckBeginPeriod(2, 2));
    try {
        bookbase::CheckBeginPeriod(1, 2);
        // Reached only when the check did not throw. ADD_FAILURE records the failure without
        // throwing, so the catch below doesn't swallow it.
        ADD_FAILURE() << "a begin period before the GL start passed";
    } catch (const platform::Error& e) {
        EXPECT_TEXT(e.Message(), QStringLiteral("开始期间不能小于总账启用期间！"));
    }
}

TEST(ItemBookRules, PacketItemOfAnOfficeIsItsLevelCode)
{
    // A packet built by hand, with the item's columns and the detail object's columns side by
    // side, so that writing the one and clearing the other can be checked on a single record.
    ClientDataSet packet;
    for (const char* f : {"ItemCode", "ItemDesc", "ItemLevelCode", "ItemFTCode", "Project", "DetailCode",
                          "DetailLevelCode", "DetailFTCode", "DetailProject", "DetailDesc"})
        packet.AddField(QLatin1String(f), platform::FieldType::String, 64);
    packet.AddField(QStringLiteral("ItemID"), platform::FieldType::Integer, 0);
    packet.AddField(QStringLiteral("DetailID"), platform::FieldType::Integer, 0);
    packet.CreateDataSet();
    packet.Append();
    // The detail fields get values first. On a fresh record they would be empty anyway, and the
    // checks after ClearPacketDetail would prove nothing.
    packet.FieldByName(QStringLiteral("DetailID")).SetAsInteger(9);
    packet.FieldByName(QStringLiteral("DetailCode")).SetAsString(QStringLiteral("X"));
    // The row's code (D12) and its level code (SO1) differ on purpose: the packet's ItemCode then
    // tells which of the two was taken.
    const bookbase::RowItem row{Variant(), QStringLiteral("D12"), QStringLiteral("上海办"), QStringLiteral("SO1"),
                                   QString()};
    struct Case {
        const char* type;
        const char* code;
    };
    // SO and PO take the level code as ItemCode, D and S the row's own code. Project gets the
    // level code SO1 in all four cases, whatever ItemCode holds.
    for (const Case c : {Case{"SO", "SO1"}, Case{"PO", "SO1"}, Case{"D", "D12"}, Case{"S", "D12"}}) {
        SCOPED_TRACE(c.type);
        // The same record is written again in each pass. D follows PO, so its D12 also shows that
        // an earlier SO1 is replaced.
        bookbase::SetPacketItem(packet, QLatin1String(c.type), row);
        EXPECT_TEXT(packet.FieldByName(QStringLiteral("ItemCode")).AsString(), QLatin1String(c.code));
        EXPECT_TEXT(packet.FieldByName(QStringLiteral("ItemDesc")).AsString(), QStringLiteral("上海办"));
        EXPECT_TEXT(packet.FieldByName(QStringLiteral("Project")).AsString(), QStringLiteral("SO1"));
    }
    // Clearing leaves DetailID null rather than 0 and the code empty, while the description
    // becomes "全部", the text for no restriction on the detail object.
    bookbase::ClearPacketDetail(packet);
    EXPECT_TRUE(packet.FieldByName(QStringLiteral("DetailID")).IsNull());
    EXPECT_TRUE(packet.FieldByName(QStringLiteral("DetailCode")).AsString().isEmpty());
    EXPECT_TEXT(packet.FieldByName(QStringLiteral("DetailDesc")).AsString(), QStringLiteral("全部"));
}

// ---- the form on the server ---------------------------------------------------------

using itemtest::ItemBookFormCase;
using itemtest::S;

// Rows as "code/period/kind/debit/credit/direction/balance" (display texts).
const std::initializer_list<const char*> kRowFields = {"ItemCode", "PeriodID", "DataType", "Debit",
                                                        "Credit",   "DC",       "Balance"};

class ItemLedgerForm : public ItemBookFormCase<TFinGLItemBForm> {
protected:
    // Display texts, not stored values: amounts carry their thousands separators, DC reads "贷",
    // and an item's code stands only on its first row. That is why the expected rows after it
    // begin with "/".
    QStringList Shown() { return Rows(kRowFields, true); }
    // Dereferences the fixture's current form, so a test calls Form() before it uses f().
    TFinGLItemBForm& f() { return *form; }
};

// Runs each TEST_P of this suite once per backend and puts the backend's text into the test name.
// GoogleTest wants such names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ItemLedgerForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

// Nothing posted: the GL stands at 2026-02 (the start), so 2026-02 takes
// its opening from the posted balances, 2026-03 adds the vouchers of
// 2026-02, and 2027-01 adds the whole old year and restarts the year sums.
TEST_P(ItemLedgerForm, EachBeginPeriodCaseGivesItsOpeningAndYearSums)
{
    Form();
    // Before an item type is chosen the prompt carries the general title; after the loads below
    // the title names the type, "供应商总账".
    EXPECT_TEXT(f().GetNoDataHint(), QStringLiteral("请指定辅助核算项目总账查询条件后，单击刷新数据按钮！"));
    SetItemType("S");
    // Period numbers run on across the years: 2026-02 is 2, 2027-01 is 13. S07 in the first case:
    // credit 10,000 + 500 = 10,500, then + 300 = 10,800, with year sums of 500 and 800. In 2027
    // the year sum starts again at 80, while the balance goes on from the opening, 9,800 + 80 =
    // 9,880.
    struct Case {
        const char* name;
        int beginYear, beginNo, endYear, endNo;
        QStringList rows;
    };
    const Case cases[] = {
        {"begin at the current GL period",
         2026, 2, 2026, 3,
         {"S07/2/期初余额///贷/10,000", "/2/本期发生//500/贷/10,500", "/2/本年累计//500/贷/10,500",
          "/3/本期发生//300/贷/10,800", "/3/本年累计//800/贷/10,800", "S08/2/期初余额///贷/6,400",
          "/2/本期发生/400//贷/6,000", "/2/本年累计/400//贷/6,000"}},
        // S08 has no movement in 2026-03: its opening row alone.
        {"later in the same year",
         2026, 3, 2026, 3,
         {"S07/3/期初余额///贷/10,500", "/3/本期发生//300/贷/10,800", "/3/本年累计//800/贷/10,800",
          "S08/3/期初余额///贷/6,000"}},
        {"a later year",
         2027, 1, 2027, 2,
         {"S07/13/期初余额///贷/9,800", "/13/本期发生//80/贷/9,880", "/13/本年累计//80/贷/9,880",
          "/14/本期发生/600//贷/9,280", "/14/本年累计/600/80/贷/9,280", "S08/13/期初余额///贷/5,300",
          "/13/本期发生//250/贷/5,550", "/13/本年累计//250/贷/5,550"}},
    };
    // The cases share one form, so each load must also replace the rows of the one before. The
    // flags and the button are checked every time, because a query that left QueryBusy or Querying
    // set would show only after its rows had arrived.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.beginYear, c.beginNo, c.endYear, c.endNo);
        EXPECT_TEXT(Shown(), c.rows);
        EXPECT_FALSE(f().QueryBusy);
        EXPECT_FALSE(f().Querying);
        EXPECT_TRUE(f().btnShow->isEnabled());
    }
    EXPECT_TEXT(f().GetTitle(), QStringLiteral("供应商总账"));
    // The captions follow the last query: both of its periods lie in 2027, so the first band names
    // that year, and the second names the item type.
    EXPECT_TEXT(f().Band(0)->Caption(), QStringLiteral("2027年"));
    EXPECT_TEXT(f().Band(1)->Caption(), QStringLiteral("供应商"));
    // The snapshot holds the conditions of the last query.
    EXPECT_EQ(f().cdsOpenWhere->FieldByName(QStringLiteral("BeginPeriodID")).AsInteger(), 13);
    // The test never sets a detail type; "A" is what the conditions hold without a choice.
    EXPECT_TEXT(f().cdsOpenWhere->FieldByName(QStringLiteral("DetailType")).AsString(), QStringLiteral("A"));
    EXPECT_TEXT(f().cdsOpenWhere->FieldByName(QStringLiteral("TableCaption")).AsString(), QStringLiteral("供应商总账"));
    // A failing query reports through a message and does not throw out of Load, so an empty
    // message list is the proof that the three loads went through.
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
    Render(QStringLiteral("ItemLedgerSuppliers"));
}

// The frame moves a begin period before the GL start to the start; a
// period the account set lacks fails in the guard, which still clears the
// flags and the list.
TEST_P(ItemLedgerForm, AFailedQueryShowsItsErrorAndClearsTheFlags)
{
    Form();
    SetItemType("S");
    Load(2026, 2, 2026, 2);
    // Three rows (opening, movement, year sum) for each of the two suppliers. The list has to be
    // filled here, or its being empty after the failed load would prove nothing.
    ASSERT_EQ(f().cdsData->RecordCount(), 6);
    // No period exists for 2025-01, unlike 2026-01 further down, which the frame can replace by
    // the start period.
    Load(2025, 1, 2026, 3);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].endsWith(QStringLiteral("输入开始会计期间无效。"))) << messages.texts[0];
    EXPECT_TRUE(f().cdsData->IsEmpty());
    EXPECT_FALSE(f().QueryBusy);
    EXPECT_FALSE(f().Querying);
    // With the list empty there is no row to drill into, so the button goes off together with the
    // rows.
    EXPECT_FALSE(f().btnShow->isEnabled());
    Load(2026, 1, 2026, 2);
    // Still the one message of the failed load: moving the begin period from 1 to 2 happens
    // silently, and the form works again after an error without being reopened.
    EXPECT_EQ(messages.texts.size(), 1) << messages.texts;
    EXPECT_EQ(f().cdsOpenWhere->FieldByName(QStringLiteral("BeginPeriodID")).AsInteger(), 2);
    EXPECT_EQ(f().cdsData->RecordCount(), 6);
    EXPECT_TRUE(f().btnShow->isEnabled());
}

TEST_P(ItemLedgerForm, ForeignCurrencyAndQuantityColumns)
{
    // Gives USD two decimals; the expected "200.00" and "20.00" further down depend on it. It runs
    // before Form(), so the form cannot have met the currency with another format.
    env->server.Set(QStringLiteral("demo")).Execute(
        QStringLiteral("UPDATE T0100035 SET FormatStr = '#,##0.00' WHERE CurrCode = 'USD'"));
    Form();
    // Packs the layout into one string: seven digits for the visible columns, the three captions,
    // the band index of Debit and of Credit, then "5" and "3" if those bands are visible,
    // otherwise "-". "555-" means both sides under band 5 with band 3 hidden; "34-3" means debit
    // under 3, credit under 4 and band 5 hidden.
    const auto layout = [this] {
        return Visible({"DebitFC", "CreditFC", "BalanceFC", "DebitQty", "CreditQty", "BalanceQty", "BalancePrice"}) +
               u' ' + Captions({"Debit", "Credit", "Balance"}) + u' ' +
               QString::number(Col("Debit")->Band()->Index()) + QString::number(Col("Credit")->Band()->Index()) +
               (f().Band(5)->Visible() ? u'5' : u'-') + (f().Band(3)->Visible() ? u'3' : u'-');
    };
    EXPECT_TEXT(layout(), (QStringLiteral("0000000 借方|贷方|金额 555-")));
    // The box changes the layout at once, without a query; no load has run yet.
    f().ckShowQty->click();
    EXPECT_TEXT(layout(), (QStringLiteral("0001111 金额|金额|金额 34-3")));
    // A foreign currency: its columns beside the system amounts.
    SetItemType("W");
    Set("CurrCode", Variant(QStringLiteral("USD")));
    // The currency's layout is checked after a load, not after the choice alone. The opening of W1
    // shows how the price is formed: from the foreign balance, 200.00 / 10 = 20.00, not from the
    // system amount, which would give 1,400 / 10 = 140.
    Load(2026, 2, 2026, 3);
    EXPECT_TEXT(layout(), (QStringLiteral("1111111 本位币|本位币|本位币 34-3")));
    EXPECT_TEXT(Rows({"ItemCode", "PeriodID", "DataType", "DebitFC", "DebitQty", "BalanceFC", "BalanceQty",
                    "BalancePrice", "Balance"},
                   true)
                  .first(),
              QStringLiteral("W1/2/期初余额///200.00/10/20.00/1,400"));
    // Wide enough for the balance band.
    f().resize(1700, 420);
    Render(QStringLiteral("ItemLedgerForeign"));
    // Back to all currencies with quantities: split, the bands name the sides.
    Set("CurrCode", Variant(QStringLiteral("ALLCUR")));
    Load(2026, 2, 2026, 3);
    // Quantities alone keep the two sides split, but the captions fall back from "本位币" to "金额".
    // Only when neither a foreign currency nor quantities are shown do both sides return to band
    // 5.
    EXPECT_TEXT(layout(), (QStringLiteral("0001111 金额|金额|金额 34-3")));
    f().ckShowQty->click();
    EXPECT_TEXT(layout(), (QStringLiteral("0000000 借方|贷方|金额 555-")));
    // From a foreign currency straight to the local layout without quantities:
    // both sides under "发生" keep their side's caption.
    Set("CurrCode", Variant(QStringLiteral("USD")));
    Load(2026, 2, 2026, 3);
    // The counterpart without quantities: the foreign currency alone also splits the sides, with
    // its three columns visible and the four quantity columns hidden.
    EXPECT_TEXT(layout(), (QStringLiteral("1110000 本位币|本位币|本位币 34-3")));
    Set("CurrCode", Variant(QStringLiteral("ALLCUR")));
    Load(2026, 2, 2026, 3);
    EXPECT_TEXT(layout(), (QStringLiteral("0000000 借方|贷方|金额 555-")));
}

TEST_P(ItemLedgerForm, DrillDownPacketsOfAnItemAndOfASalesOffice)
{
    Form();
    struct Case {
        const char* type;
        const char* row;        // the row's ItemCode as shown in the list
        int period;
        const char* itemCode;   // the packet's
        const char* itemDesc;
    };
    const Case cases[] = {
        {"S", "S08", 2, "S08", "乙供应商"},
        // Both offices belong to department D12: the rows show its code, the
        // packet names the office by its own code.
        {"SO", "D12", 2, "SO1", "上海办"},
        {"SO", "D12", 3, "SO2", "杭州办"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.itemCode);
        SetItemType(c.type);
        Load(2026, 2, 2026, 3);
        ClientDataSet& ds = *f().cdsData;
        bool found = false;
        // The break leaves the list on the row found, and the drill-down takes its packet from
        // that current row. The search goes by ItemName, since both offices show the code D12 and
        // could not be told apart by it.
        for (ds.First(); !ds.Eof(); ds.Next()) {
            found = ds.FieldByName(QStringLiteral("DataType")).AsInteger() == 2 &&
                    ds.FieldByName(QStringLiteral("PeriodID")).AsInteger() == c.period &&
                    ds.FieldByName(QStringLiteral("ItemName")).AsString() == QString::fromUtf8(c.itemDesc);
            if (found)
                break;
        }
        ASSERT_TRUE(found);
        EXPECT_TEXT(ds.FieldByName(QStringLiteral("ItemCode")).AsString(), QLatin1String(c.row));
        // Calls of earlier cases are dropped, so the size of 1 below counts this click alone.
        modules.opened.clear();
        ASSERT_TRUE(f().btnShow->isEnabled());
        f().btnShow->Click();
        ASSERT_EQ(modules.opened.size(), 1);
        const auto& call = modules.opened[0];
        EXPECT_TEXT(call.code, QStringLiteral("F067"));
        EXPECT_TEXT(call.kind, QStringLiteral("O"));
        EXPECT_TEXT(call.name, QStringLiteral("O"));
        EXPECT_EQ(call.parent, f().Handle());
        auto packet = ReadPacket(call.value);
        const auto text = [&packet](const char* field) { return packet->FieldByName(QLatin1String(field)).AsString(); };
        // The packet states this ledger's own number, 2066, and not the 2067 of the detailed
        // ledger it opens.
        EXPECT_EQ(packet->FieldByName(QStringLiteral("DataType")).AsInteger(), 2066);
        // Begin and end both become the row's period, although the query ran over 2 to 3: the
        // detailed ledger shows just the month behind the row.
        EXPECT_EQ(packet->FieldByName(QStringLiteral("BeginPeriodID")).AsInteger(), c.period);
        EXPECT_EQ(packet->FieldByName(QStringLiteral("EndPeriodID")).AsInteger(), c.period);
        EXPECT_TEXT(text("ItemType"), QLatin1String(c.type));
        EXPECT_TEXT(text("ItemCode"), QLatin1String(c.itemCode));
        EXPECT_TEXT(text("ItemDesc"), QString::fromUtf8(c.itemDesc));
        // Project carries the row's level code for ordinary items too, while ItemCode does so only
        // for the offices.
        EXPECT_TEXT(text("Project"), ds.FieldByName(QStringLiteral("ItemLevelCode")).AsString());
        EXPECT_TEXT(text("DetailDesc"), QStringLiteral("全部"));
        EXPECT_TRUE(text("DetailCode").isEmpty());
        EXPECT_TEXT(text("DetailType"), QStringLiteral("A"));
    }
}

TEST_P(ItemLedgerForm, ModuleParametersKeepOrResetTheList)
{
    Form();
    SetItemType("S");
    Load(2026, 2, 2026, 2);
    ASSERT_EQ(f().cdsData->RecordCount(), 6);
    // Another mode with the same item and detail type keeps the list.
    f().SetModuleParams(QStringLiteral("S"), QString(), Variant(Packet({{"BeginPeriodID", Variant(3)}})));
    EXPECT_EQ(f().cdsData->RecordCount(), 6);
    EXPECT_TRUE(f().btnShow->isEnabled());
    // Another item type resets: empty list, the prompt with the title.
    f().ckShowQty->click();
    f().SetModuleParams(QStringLiteral("S"), QString(), Variant(Packet({{"ItemType", Variant(QStringLiteral("C"))}})));
    EXPECT_TRUE(f().cdsData->IsEmpty());
    EXPECT_FALSE(f().btnShow->isEnabled());
    EXPECT_FALSE(f().ckShowQty->isChecked());
    EXPECT_TEXT(Visible({"DebitQty", "BalancePrice"}), QStringLiteral("00"));
    EXPECT_TEXT(f().GetNoDataHint(), QStringLiteral("请指定供应商总账查询条件后，单击刷新数据按钮！"));
    EXPECT_FALSE(f().Querying);
    // Mode "O" queries with the packet's conditions.
    f().SetModuleParams(QStringLiteral("O"), QString(),
                        Variant(Packet({{"ItemType", Variant(QStringLiteral("S"))}, {"EndPeriodID", Variant(3)}})));
    // Eight rows prove the range 2 to 3: S07 has its opening and two rows for each month, five in
    // all, and S08 its opening and the two rows of 2026-02.
    EXPECT_EQ(f().cdsData->RecordCount(), 8);
    EXPECT_EQ(f().cdsOpenWhere->FieldByName(QStringLiteral("EndPeriodID")).AsInteger(), 3);
    EXPECT_TRUE(f().btnShow->isEnabled());
}

class ItemLedgerPosted : public ItemLedgerForm {
protected:
    // Set in the constructor, which GoogleTest runs before SetUp(), so the value is there when the
    // base prepares the account set.
    ItemLedgerPosted() { closeThrough = 3; }
};

INSTANTIATE_TEST_SUITE_P(Backends, ItemLedgerPosted, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

// 2026-02 and 2026-03 posted and closed (2026-04 current); 2202 {S8} / 1001
// 700 of 2026-05 stays unposted.
TEST_P(ItemLedgerPosted, UnpostedVouchersCountOnlyWithTheBox)
{
    Form();
    SetItemType("S");
    // Before the first query the box changes only the condition.
    f().ckDueTag->click();
    EXPECT_FALSE(Where().FieldByName(QStringLiteral("DueTag")).AsBoolean());
    EXPECT_TRUE(f().cdsData->IsEmpty());
    SetPeriods(2026, 2, 2026, 5);
    f().ckDueTag->click();
    EXPECT_TRUE(f().cdsData->IsEmpty());
    Load(2026, 2, 2026, 5);
    const QStringList withUnposted = Shown();
    // S08 stands at 6,000 after 2026-02; the unposted debit of 700 brings the credit balance to
    // 5,300.
    EXPECT_TRUE(withUnposted.contains(QStringLiteral("/5/本期发生/700//贷/5,300")))
        << withUnposted.join(u'\n').toStdString();
    // After a query a click reloads.
    f().ckDueTag->click();
    EXPECT_FALSE(Where().FieldByName(QStringLiteral("DueTag")).AsBoolean());
    const QStringList postedOnly = Shown();
    // Two rows fewer: the movement and the year sum of 2026-05, both of S08. Its last row is then
    // the year sum of 2026-02, and the posted months remain as they were.
    EXPECT_EQ(postedOnly.size(), withUnposted.size() - 2);
    EXPECT_FALSE(postedOnly.join(u'\n').contains(QStringLiteral("/5/"))) << postedOnly.join(u'\n').toStdString();
    EXPECT_TEXT(postedOnly.last(), QStringLiteral("/2/本年累计/400//贷/6,000"));
}

class ItemLedgerLinked : public ItemLedgerForm {
protected:
    // Rights on this ledger (2066) and on the detailed one (2067), but none on 2076: the test
    // below needs one caller with a right and one without. Like closeThrough, they must be set
    // before SetUp().
    ItemLedgerLinked() { rights = {2066, 2067}; }
};

INSTANTIATE_TEST_SUITE_P(Backends, ItemLedgerLinked, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

TEST_P(ItemLedgerLinked, TheTwinTakesItsRightFromRefDataTypeAndSwapsThePacket)
{
    // The own form reads the detailed ledger's right at creation.
    Form();
    EXPECT_EQ(f().DrillRight, 1);
    EXPECT_FALSE(f().IsLinked());

    // From here the fixture's helpers work on the twin, because Form<T>() makes the new form the
    // current one. The own form is therefore checked before this line.
    TFinGLItemSBForm& twin = Form<TFinGLItemSBForm>();
    EXPECT_TRUE(twin.IsLinked());
    // Still 0 although the user holds the right on 2067: the twin cannot know which right counts
    // until a packet brings its RefDataType.
    EXPECT_EQ(twin.DrillRight, 0);
    EXPECT_TEXT(twin.GetTitle(), QStringLiteral("定制核算项目总账"));
    EXPECT_TEXT(twin.windowTitle(), QStringLiteral("辅助核算项目总账 - 联查"));
    EXPECT_FALSE(twin.NoDataLabel()->isVisible() && twin.GetNoDataHint().startsWith(QStringLiteral("请指定")));
    EXPECT_TRUE(twin.FixedWhereText.isEmpty());
    SetItemType("S");
    SetPeriods(2026, 2, 2026, 2);
    struct Case {
        int refDataType;
        int right;
    };
    // The rows load in both cases, so the right decides about the drill-down only. The case with
    // the right comes last, because the click below needs the enabled button and the packet with
    // 2067.
    for (const Case c : {Case{2076, 0}, Case{2067, 1}}) {
        SCOPED_TRACE(c.refDataType);
        twin.SetModuleParams(QStringLiteral("O"), QString(),
                             Variant(Packet({{"DataType", Variant(3001)}, {"RefDataType", Variant(c.refDataType)},
                                             {"BeginPeriodID", Variant(2)}, {"EndPeriodID", Variant(2)}})));
        EXPECT_EQ(twin.cdsData->RecordCount(), 6);
        EXPECT_EQ(twin.DrillRight, c.right);
        EXPECT_EQ(twin.btnShow->isEnabled(), c.right == 1);
    }
    modules.opened.clear();
    twin.btnShow->Click();
    ASSERT_EQ(modules.opened.size(), 1);
    EXPECT_TEXT(modules.opened[0].code, QStringLiteral("F067S"));
    auto packet = ReadPacket(modules.opened[0].value);
    // The numbers change places: 3001 came in as DataType and 2067 as RefDataType, and they go out
    // the other way round. RefMCode names the twin itself, by which the opened ledger finds its
    // way back.
    EXPECT_EQ(packet->FieldByName(QStringLiteral("DataType")).AsInteger(), 2067);
    EXPECT_EQ(packet->FieldByName(QStringLiteral("RefDataType")).AsInteger(), 3001);
    EXPECT_TEXT(packet->FieldByName(QStringLiteral("RefMCode")).AsString(), QStringLiteral("F066S"));

    // Printing hands the rows, the conditions and the key to "PRTB".
    modules.opened.clear();
    modules.handed.clear();
    twin.Print();
    ASSERT_EQ(modules.opened.size(), 1);
    EXPECT_TEXT(modules.opened[0].code, QStringLiteral("PRTB"));
    // The print module gets a plain number, the ledger's 2066, where the drill-down passes a whole
    // packet.
    EXPECT_EQ(modules.opened[0].value.ToInt(), 2066);
    QStringList names;
    for (const auto& h : modules.handed)
        names << h.kind + u':' + h.name;
    // The lists are compared in order, so the rows must be handed over before the conditions, and
    // the key field last.
    EXPECT_TEXT(names, QStringList({"D:DATA", "D:WHERE", "R:KeyFieldName"}));
}

// ---- the plug-in library --------------------------------------------------------------

class ItemLedgerPlugin : public ::testing::TestWithParam<platform::sql::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, ItemLedgerPlugin, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

TEST_P(ItemLedgerPlugin, OpensBothTwinsByTheirCodes)
{
    // A skip reported inside a helper function leaves only that function, so the test has to
    // return by itself before it builds the fixture.
    if (tallytest::SkippedWithoutCluster(GetParam()))
        return;
    // Each row ties a module code to its library and form class. Both codes name the same library,
    // so the class name decides which twin opens.
    const QList<tallytest::ModuleRow> books = {
        {QStringLiteral("F066"), QStringLiteral("ledgerbooks.dll"), QStringLiteral("TFinGLItemBForm")},
        {QStringLiteral("F066S"), QStringLiteral("ledgerbooks.dll"), QStringLiteral("TFinGLItemSBForm")},
    };
    tallytest::PluginFixture env(tallytest::ConnectionKind::Local, GetParam(), books);
    struct Book {
        const char* code;
        const char* className;
        const char* title;
    };
    for (const Book& b : {Book{"F066", "TFinGLItemBForm", "辅助核算项目总账"},
                          Book{"F066S", "TFinGLItemSBForm", "定制核算项目总账"}}) {
        SCOPED_TRACE(b.code);
        // A title left by the first book must not pass for that of the second.
        env.frame.title.clear();
        // As the navigator opens a module: its node's command (none) as the mode.
        const int handle = env.Open(QLatin1String(b.code), 0, QString());
        ASSERT_GT(handle, 0);
        QWidget* opened = env.Form(handle);
        ASSERT_NE(opened, nullptr);
        // The name comes from Qt's meta object, which knows a class only if it carries Q_OBJECT;
        // without it the twin would answer with the name of its base class.
        EXPECT_STREQ(opened->metaObject()->className(), b.className);
        EXPECT_TRUE(env.frame.title.startsWith(QString::fromUtf8(b.title))) << env.frame.title.toStdString();
    }
}

} // namespace
