// The check-item balance table (F076) and its linked twin (F076S): the
// order and sort rules as tables, the sort dialog (both side filters
// refused, the dialog stays open), then the form on the in-process server
// of a temporary account set seeded with check-item balances and vouchers:
// subtotals and hidden details, the closing-balance sort ranking whole
// groups, the total row's texts, the drill-down packets (statistic row with
// both items, sales offices by their order numbers, "全部" without the
// account columns), and the level 0 of object type 2076.

#include "modules/balancegrids/FinGLItemBalanceBForm.h"
#include "modules/balancegrids/FinGLItemBalanceSortForm.h"
#include "ledger/BookBatch.h"
#include "modules/glqueryframes/FinGLItemBalanceLevelForm.h"

#include "controls/widgets/QXCtrls.h"
#include "modules/bookbase/tests/ItemBookFormCase.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "testing/ModalSteps.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using bookbase::DetailView;

namespace {

using Sort = TFinGLItemBalanceSortForm::Sort;

TEST(ItemBalanceRules, OrderSecondSortAndTotalColumn)
{
    EXPECT_EQ(TFinGLItemBalanceBForm::OrderByFor(DetailView::Statistic),
              QStringLiteral("ORDER BY IndexNo DESC, StatCode, StatKey, DataType DESC"));
    EXPECT_EQ(TFinGLItemBalanceBForm::OrderByFor(DetailView::Same),
              QStringLiteral("ORDER BY IndexNo DESC, LevelCode, AcctID, DataType DESC"));
    EXPECT_EQ(TFinGLItemBalanceBForm::OrderByFor(DetailView::Account),
              QStringLiteral("ORDER BY IndexNo DESC, ItemCode, ItemKey, DataType DESC"));

    struct Fit {
        const char* sort;
        DetailView view;
        const char* fitted;
    };
    for (const Fit& c : {Fit{"LevelCode", DetailView::Same, "ItemCode"}, Fit{"StatCode", DetailView::Same, "ItemCode"},
                         Fit{"ItemCode", DetailView::Account, "LevelCode"},
                         Fit{"StatCode", DetailView::Account, "LevelCode"},
                         Fit{"LevelCode", DetailView::Statistic, "ItemCode"},
                         Fit{"ItemCode", DetailView::Statistic, "ItemCode"},
                         Fit{"DC DESC, Balance DESC", DetailView::Account, "DC DESC, Balance DESC"},
                         Fit{"Debit DESC", DetailView::Statistic, "Debit DESC"},
                         Fit{"Credit DESC", DetailView::Same, "Credit DESC"}})
        EXPECT_EQ(TFinGLItemBalanceBForm::FitSecondSort(QLatin1String(c.sort), c.view), QLatin1String(c.fitted))
            << c.sort;

    EXPECT_EQ(TFinGLItemBalanceBForm::TotalColumn(DetailView::Statistic, QStringLiteral("S")), QStringLiteral("StatCode"));
    EXPECT_EQ(TFinGLItemBalanceBForm::TotalColumn(DetailView::Statistic, QStringLiteral("SYS:SG")),
              QStringLiteral("StatName"));
    EXPECT_EQ(TFinGLItemBalanceBForm::TotalColumn(DetailView::Same, QStringLiteral("SYS:SG")), QStringLiteral("AcctCode"));
    EXPECT_EQ(TFinGLItemBalanceBForm::TotalColumn(DetailView::Account, QStringLiteral("SYS:PC")),
              QStringLiteral("ItemCode"));
    EXPECT_EQ(TFinGLItemBalanceBForm::TotalColumn(DetailView::Account, QStringLiteral("SYS:CG")),
              QStringLiteral("ItemName"));
}

TEST(ItemBalanceRules, SortTextsAndTheirPreselection)
{
    for (Sort s : {Sort::ItemCode, Sort::Balance, Sort::Debit, Sort::Credit})
        for (bool account : {false, true})
            EXPECT_EQ(TFinGLItemBalanceSortForm::SortOf(TFinGLItemBalanceSortForm::SortText(s, account)), s);
    EXPECT_EQ(TFinGLItemBalanceSortForm::SortText(Sort::ItemCode, true), QStringLiteral("LevelCode"));
    EXPECT_EQ(TFinGLItemBalanceSortForm::SortText(Sort::ItemCode, false), QStringLiteral("ItemCode"));
    EXPECT_EQ(TFinGLItemBalanceSortForm::SortText(Sort::Balance, false), QStringLiteral("DC DESC, Balance DESC"));
    EXPECT_EQ(TFinGLItemBalanceSortForm::SortOf(QStringLiteral("StatCode")), Sort::ItemCode);
}

// "确认" with both side filters ticked warns and keeps the dialog open; one
// filter closes it with OK; the preselection follows the sort text.
TEST(ItemBalanceSortDialog, BothSideFiltersAreRefused)
{
    periodtest::Messages messages;
    QWidget owner;
    auto* dialog = new TFinGLItemBalanceSortForm(&owner);
    dialog->Preselect(QStringLiteral("Credit DESC"), true, false);
    EXPECT_TRUE(dialog->rb4->isChecked());
    EXPECT_TRUE(dialog->ck1->isChecked());
    EXPECT_FALSE(dialog->ck2->isChecked());

    bool stayedOpen = false;
    tallytest::ModalSteps steps{{QStringLiteral("FinGLItemBalanceSortForm"), [&](QDialog& d) {
                                     auto& sort = static_cast<TFinGLItemBalanceSortForm&>(d);
                                     sort.rb2->setChecked(true);
                                     sort.ck2->setChecked(true);
                                     EXPECT_TRUE(sort.grab().save(QDir::current().filePath(
                                         QStringLiteral("item-balance-sort.png"))));
                                     sort.btnOk->click();
                                     stayedOpen = sort.isVisible();
                                     sort.ck1->setChecked(false);
                                     sort.btnOk->click();
                                 }}};
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(steps.Finished());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("warning:不可以同时选择不显示借方及贷方余额记录！")});
    EXPECT_EQ(dialog->Chosen(), Sort::Balance);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("排序方式"));

    tallytest::ModalSteps cancel{{QStringLiteral("FinGLItemBalanceSortForm"), [](QDialog& d) {
                                      static_cast<TFinGLItemBalanceSortForm&>(d).btnCancel->click();
                                  }}};
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

// ---- the form on the server ---------------------------------------------------------

using itemtest::ItemBookFormCase;
using platform::ClientDataSet;
using platform::Variant;

const std::initializer_list<const char*> kRowFields = {"DataType", "StatCode", "AcctCode", "ItemCode", "ItemName",
                                                       "InitDC",   "InitBalance", "Debit", "Credit", "DC", "Balance"};

class ItemBalanceForm : public ItemBookFormCase<TFinGLItemBalanceBForm> {
protected:
    TFinGLItemBalanceBForm& f() { return *form; }
    QStringList Shown() { return Rows(kRowFields, true); }
    void Detail(const char* type) { Set("DetailType", Variant(QLatin1String(type))); }
    QString Text(const char* field) { return form->cdsData->FieldByName(QLatin1String(field)).AsString(); }
};

INSTANTIATE_TEST_SUITE_P(Backends, ItemBalanceForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

// Department by account over 2026-02..03 (nothing posted: the GL stands at
// 2026-02, unposted vouchers count): D11 on 1001, D12 on two customer
// accounts. "显示统计项" puts one subtotal before each department's accounts;
// "隐藏明细项" keeps the subtotals and the total only, without accounts; the
// detail object equal to the item type groups by account instead.
TEST_P(ItemBalanceForm, SubtotalsHiddenDetailsAndTheTotalRow)
{
    Form();
    EXPECT_EQ(f().GetNoDataHint(), QStringLiteral("请指定辅助核算项目余额表查询条件后，单击刷新数据按钮！"));
    SetItemType("D");
    Detail("A");
    Set("GroupByRow", Variant(true));
    Load(2026, 2, 2026, 3);
    EXPECT_EQ(Shown(), (QStringList{"1///D11/财务部/借/1000/120//借/1120", "0//1001/D11/财务部/借/1000/120//借/1120",
                                    "1///D12/销售部/借/300/800/120/借/980", "0//11220101/D12/销售部/借/300/500/120/借/680",
                                    "0//11220102/D12/销售部/平//300//借/300", "-10///合计//借/1300/920/120/借/2100"}));
    EXPECT_EQ(f().GetTitle(), QStringLiteral("部门余额表"));
    EXPECT_EQ(Visible({"StatCode", "StatName", "AcctCode", "AcctName", "ItemCode", "ItemName"}), QStringLiteral("001111"));
    EXPECT_EQ(f().Band(2)->Caption(), QStringLiteral("部门"));
    // Detail object "A": the item band before the account band.
    EXPECT_LT(Col("ItemCode")->Band()->Index(), Col("AcctCode")->Band()->Index());
    // The total row: "合计" in the item code and the full name, no account.
    ClientDataSet& ds = *f().cdsData;
    ds.Last();
    EXPECT_EQ(Text("FullName"), QStringLiteral("合计"));
    EXPECT_TRUE(Text("AcctName").isEmpty());
    f().UpdateState();
    EXPECT_FALSE(f().btnShow->isEnabled());
    // Olive on button face, not on the focused row.
    ds.First();
    platform::ui::GridStyle* total = f().grdData->OnGetContentStyle(ds.RecordCount() - 1, Col("Balance"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->TextColor(), QColor(128, 128, 0));
    Render(QStringLiteral("item-balance-subtotals"));

    Set("HideDetail", Variant(true));
    f().LoadData(true);
    EXPECT_EQ(Shown(), (QStringList{"1///D11/财务部/借/1000/120//借/1120", "1///D12/销售部/借/300/800/120/借/980",
                                    "-10///合计//借/1300/920/120/借/2100"}));
    EXPECT_EQ(Visible({"StatName", "AcctCode", "AcctName", "ItemCode", "ItemName"}), QStringLiteral("00011"));
    EXPECT_TRUE(f().HideDetailMark);

    // Detail object = item type: accounts with their departments.
    Set("HideDetail", Variant(false));
    Detail("D");
    QApplication::processEvents();
    EXPECT_EQ(Shown(), (QStringList{"1//1001///借/1000/120//借/1120", "0//1001/D11/财务部/借/1000/120//借/1120",
                                    "1//11220101///借/300/500/120/借/680", "0//11220101/D12/销售部/借/300/500/120/借/680",
                                    "1//11220102///平//300//借/300", "0//11220102/D12/销售部/平//300//借/300",
                                    "-10//合计///借/1300/920/120/借/2100"}));
    EXPECT_EQ(f().GetTitle(), QStringLiteral("部门科目余额表"));
    EXPECT_LT(Col("AcctCode")->Band()->Index(), Col("ItemCode")->Band()->Index());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

// Projects by account over 2026-02..03: project 501 and 502 on 100201
// (debit), 502 also on 2202 (credit 300). The side filters of the sort
// dialog act on the detail rows before the subtotals are formed.
TEST_P(ItemBalanceForm, SideFiltersActOnTheDetailRows)
{
    Form();
    SetItemType("PJ");
    Detail("A");
    Set("GroupByRow", Variant(true));
    Load(2026, 2, 2026, 3);
    const std::initializer_list<const char*> fields = {"DataType", "AcctCode", "ItemCode", "DC", "Balance"};
    EXPECT_EQ(Rows(fields, true), (QStringList{"1//PJ01/借/2600", "0/100201/PJ01/借/2600", "1//PJ02/借/1700",
                                               "0/100201/PJ02/借/2000", "0/2202/PJ02/贷/300", "-10//合计/借/4300"}));
    struct Case {
        bool notDebit, notCredit;
        QStringList rows;
    };
    for (const Case& c : {Case{true, false, {"1//PJ02/贷/300", "0/2202/PJ02/贷/300", "-10//合计/贷/300"}},
                          Case{false, true,
                               {"1//PJ01/借/2600", "0/100201/PJ01/借/2600", "1//PJ02/借/2000", "0/100201/PJ02/借/2000",
                                "-10//合计/借/4600"}}}) {
        tallytest::ModalSteps steps{{QStringLiteral("FinGLItemBalanceSortForm"), [&](QDialog& d) {
                                         auto& sort = static_cast<TFinGLItemBalanceSortForm&>(d);
                                         sort.ck1->setChecked(c.notDebit);
                                         sort.ck2->setChecked(c.notCredit);
                                         sort.btnOk->click();
                                     }}};
        f().SortBy();
        EXPECT_TRUE(steps.Finished());
        EXPECT_EQ(Rows(fields, true), c.rows) << c.notDebit;
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

// Over 2026-02..05 D12 (980) ends above D11 (420): sorted by "期末余额" with
// subtotals, whole groups come in the order of their subtotal's balance,
// each subtotal before its rows, the total last; the item code order comes
// back with "核算项目代码".
TEST_P(ItemBalanceForm, ClosingBalanceSortRanksWholeGroups)
{
    Form();
    SetItemType("D");
    Detail("A");
    Set("GroupByRow", Variant(true));
    Load(2026, 2, 2026, 5);
    const std::initializer_list<const char*> fields = {"DataType", "AcctCode", "ItemCode", "Balance"};
    const QStringList byCode = {"1//D11/420", "0/1001/D11/420", "1//D12/980", "0/11220101/D12/680",
                                "0/11220102/D12/300", "-10//合计/1400"};
    EXPECT_EQ(Rows(fields, true), byCode);
    auto sortBy = [this](QRadioButton* TFinGLItemBalanceSortForm::*button) {
        tallytest::ModalSteps steps{{QStringLiteral("FinGLItemBalanceSortForm"), [&](QDialog& d) {
                                         auto& sort = static_cast<TFinGLItemBalanceSortForm&>(d);
                                         (sort.*button)->setChecked(true);
                                         sort.btnOk->click();
                                     }}};
        f().SortBy();
        EXPECT_TRUE(steps.Finished());
    };
    sortBy(&TFinGLItemBalanceSortForm::rb2);
    EXPECT_EQ(f().SecondSort, QStringLiteral("DC DESC, Balance DESC"));
    EXPECT_EQ(Rows(fields, true), (QStringList{"1//D12/980", "0/11220101/D12/680", "0/11220102/D12/300", "1//D11/420",
                                               "0/1001/D11/420", "-10//合计/1400"}));
    // The dialog opens on the chosen order.
    tallytest::ModalSteps check{{QStringLiteral("FinGLItemBalanceSortForm"), [](QDialog& d) {
                                     auto& sort = static_cast<TFinGLItemBalanceSortForm&>(d);
                                     EXPECT_TRUE(sort.rb2->isChecked());
                                     EXPECT_EQ(sort.windowTitle(), QStringLiteral("部门余额表 - 排序方式"));
                                     sort.btnCancel->click();
                                 }}};
    f().SortBy();
    sortBy(&TFinGLItemBalanceSortForm::rb1);
    EXPECT_EQ(f().SecondSort, QStringLiteral("LevelCode"));
    EXPECT_EQ(Rows(fields, true), byCode);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

// The packet of F067: the statistic item and the detail item of a
// statistic row without account ("全部"); a sales office by its own code on
// the detail side and on the item side; an account row's account range.
TEST_P(ItemBalanceForm, DrillDownPackets)
{
    Form();
    EXPECT_EQ(f().DrillRight, 1);
    struct Case {
        const char* item;
        const char* detail;
        const char* rowItemName;   // the focused row's ItemName
        const char* itemCode;      // the packet's
        const char* itemDesc;
        const char* detailCode;
        const char* detailDesc;
        int acct;                  // 0: no account ("全部")
    };
    const Case cases[] = {
        {"D", "C", "甲客户", "D12", "销售部", "C20", "甲客户", 0},
        // Both offices belong to D12, whose code the rows show.
        {"C", "SO", "杭州办", "C21", "乙客户", "SO2", "杭州办", 0},
        {"C", "A", "甲客户", "C20", "甲客户", "", "全部", 11220101},
        {"SO", "A", "上海办", "SO1", "上海办", "", "全部", 11220101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + "/" + c.detail);
        SetItemType(c.item);
        Detail(c.detail);
        Load(2026, 2, 2026, 3);
        ClientDataSet& ds = *f().cdsData;
        bool found = false;
        for (ds.First(); !ds.Eof() && !found; ds.Next())
            found = Text("DataType") == QLatin1String("0") && Text("ItemName") == QString::fromUtf8(c.rowItemName);
        ASSERT_TRUE(found);
        ds.Prior();
        if (c.detail == std::string("SO")) {
            EXPECT_EQ(Text("ItemCode"), QStringLiteral("D12"));
        }
        f().UpdateState();
        ASSERT_TRUE(f().btnShow->isEnabled());
        modules.opened.clear();
        f().btnShow->Click();
        ASSERT_EQ(modules.opened.size(), 1);
        EXPECT_EQ(modules.opened[0].code, QStringLiteral("F067"));
        EXPECT_EQ(modules.opened[0].kind, QStringLiteral("O"));
        auto packet = ReadPacket(modules.opened[0].value);
        const auto text = [&packet](const char* field) { return packet->FieldByName(QLatin1String(field)).AsString(); };
        EXPECT_EQ(text("DataType"), QStringLiteral("2076"));
        EXPECT_EQ(text("ItemType"), QLatin1String(c.item));
        EXPECT_EQ(text("DetailType"), QLatin1String(c.detail));
        EXPECT_EQ(text("ItemCode"), QLatin1String(c.itemCode));
        EXPECT_EQ(text("ItemDesc"), QString::fromUtf8(c.itemDesc));
        EXPECT_EQ(text("DetailCode"), QLatin1String(c.detailCode));
        EXPECT_EQ(text("DetailDesc"), QString::fromUtf8(c.detailDesc));
        if (c.acct) {
            EXPECT_EQ(text("BeginAcctID"), QString::number(c.acct));
            EXPECT_EQ(text("EndAcctID"), QString::number(c.acct));
            EXPECT_EQ(text("BeginAcctCode"), QString::number(c.acct));
            EXPECT_EQ(text("BeginLevelCode"), text("EndLevelCode"));
            EXPECT_FALSE(text("BeginLevelCode").isEmpty());
        } else {
            EXPECT_TRUE(text("BeginAcctID").isEmpty());
            EXPECT_TRUE(text("EndAcctID").isEmpty());
            EXPECT_EQ(text("BeginAcctName"), QStringLiteral("全部"));
            EXPECT_EQ(text("BeginFullName"), QStringLiteral("全部"));
        }
    }
    // Hidden details with detail object "A" hide the accounts: none is passed.
    SetItemType("D");
    Detail("A");
    Set("HideDetail", Variant(true));
    Load(2026, 2, 2026, 3);
    f().cdsData->First();
    f().UpdateState();
    modules.opened.clear();
    f().btnShow->Click();
    ASSERT_EQ(modules.opened.size(), 1);
    auto packet = ReadPacket(modules.opened[0].value);
    EXPECT_TRUE(packet->FieldByName(QStringLiteral("BeginAcctID")).IsNull());
    EXPECT_EQ(packet->FieldByName(QStringLiteral("BeginAcctName")).AsString(), QStringLiteral("全部"));
    EXPECT_EQ(packet->FieldByName(QStringLiteral("ItemCode")).AsString(), QStringLiteral("D11"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

// The detail object: a flat type resets the detail value and reloads; a
// tree-shaped one asks for its depth first (cancelled: the depth stays) and
// shows the level button, which asks again and reloads on "确认".
TEST_P(ItemBalanceForm, DetailObjectChangeResetsAndReloads)
{
    Form();
    SetItemType("D");
    Detail("A");
    Load(2026, 2, 2026, 3);
    Set("DetailID", Variant(20));
    Set("DetailCode", Variant(QStringLiteral("C20")));
    Set("DetailDesc", Variant(QStringLiteral("甲客户")));
    const QString memo = f().Batches().Memo();
    f().edDetailType->SetEditText(QStringLiteral("客户"));
    f().edDetailType->PostEditValue();
    QApplication::processEvents();
    EXPECT_EQ(Where().FieldByName(QStringLiteral("DetailType")).AsString(), QStringLiteral("C"));
    EXPECT_TRUE(Where().FieldByName(QStringLiteral("DetailID")).IsNull());
    EXPECT_EQ(Where().FieldByName(QStringLiteral("DetailDesc")).AsString(), QStringLiteral("全部"));
    EXPECT_EQ(Where().FieldByName(QStringLiteral("DetailAcctType")).AsString(), QStringLiteral("C"));
    EXPECT_NE(f().Batches().Memo(), memo);
    EXPECT_EQ(f().cdsOpenWhere->FieldByName(QStringLiteral("DetailType")).AsString(), QStringLiteral("C"));
    EXPECT_EQ(f().GetTitle(), QStringLiteral("客户部门余额表"));
    EXPECT_EQ(Visible({"StatCode", "StatName", "AcctCode", "AcctName", "ItemCode", "ItemName"}), QStringLiteral("110011"));
    EXPECT_FALSE(f().btnDetailLevels->isVisible());

    Set("DetailLevels", Variant(2));
    {
        tallytest::ModalSteps steps{{QStringLiteral("FinGLItemBalanceLevelForm"),
                                     [](QDialog& d) { static_cast<TFinGLItemBalanceLevelForm&>(d).btnCancelClick(); }}};
        Detail("SYS:CQ");
        QApplication::processEvents();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(Where().FieldByName(QStringLiteral("DetailLevels")).AsInteger(), 2);
    EXPECT_EQ(f().cdsOpenWhere->FieldByName(QStringLiteral("DetailType")).AsString(), QStringLiteral("SYS:CQ"));
    EXPECT_TRUE(f().btnDetailLevels->isVisible());
    {
        tallytest::ModalSteps steps{{QStringLiteral("FinGLItemBalanceLevelForm"), [](QDialog& d) {
                                         auto& levels = static_cast<TFinGLItemBalanceLevelForm&>(d);
                                         levels.sbItemLevels->setValue(1);
                                         levels.btnOkClick();
                                     }}};
        f().btnDetailLevels->Click();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(f().cdsOpenWhere->FieldByName(QStringLiteral("DetailLevels")).AsInteger(), 1);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

// Quantities and year figures: the quantity bands and columns follow
// "显示数量及单价", the year bands "显示累计"; a foreign currency shows its
// columns in place of the system amounts.
TEST_P(ItemBalanceForm, QuantityYearAndCurrencyColumns)
{
    Form();
    SetItemType("W");
    Detail("A");
    Load(2026, 2, 2026, 3);
    // The first load leaves the year figures shown as the layout has them.
    EXPECT_TRUE(f().ckYearSum->isChecked());
    const auto bands = [this] {
        QString out;
        for (int b : {4, 5, 6, 7})
            out += f().Band(b)->Visible() ? u'1' : u'0';
        return out + u' ' + f().Band(5)->Caption() + u' ' + f().Band(7)->Caption();
    };
    EXPECT_EQ(bands(), QStringLiteral("0101 本期发生 本年累计"));
    f().ckShowQty->click();
    EXPECT_EQ(bands(), QStringLiteral("1111 本期发生金额 本年累计金额"));
    EXPECT_EQ(Visible({"UMName", "InitBalanceQty", "BalanceQty", "BalancePrice"}), QStringLiteral("1111"));
    f().ckYearSum->click();
    EXPECT_EQ(bands(), QStringLiteral("1100 本期发生金额 本年累计金额"));
    f().ckYearSum->click();
    Set("CurrCode", Variant(QStringLiteral("USD")));
    f().LoadData(true);
    EXPECT_EQ(Visible({"InitBalanceFC", "DebitFC", "BalanceFC", "InitBalance", "Debit", "Balance"}),
              QStringLiteral("111000"));
    // One code in two plants: two rows. 10 t for USD 200 and 1 t for USD 20,
    // 0.5 t for USD 10; prices to two decimals.
    EXPECT_EQ(Rows({"ItemCode", "FTCode", "BalanceQty", "BalanceFC", "BalancePrice"}),
              (QStringList{"W1/F1/11/220/20", "W1/F2/0.5/10/20", "合计//11.5/230/20"}));
    Render(QStringLiteral("item-balance-foreign"));
    Set("CurrCode", Variant(QStringLiteral("ALLCUR")));
    f().LoadData(true);
    EXPECT_EQ(Visible({"InitBalanceFC", "DebitFC", "BalanceFC", "InitBalance", "Debit", "Balance"}),
              QStringLiteral("000111"));
    f().ckShowQty->click();
    EXPECT_EQ(bands(), QStringLiteral("0101 本期发生 本年累计"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

// The linked twin: opened with a packet, it reads its drill-down right from
// RefDataType, names accounts by their full names, hides the detail-object
// chooser and swaps the packet's object types on the way to F067S.
TEST_P(ItemBalanceForm, TheLinkedTwin)
{
    TFinGLItemSBalanceBForm& twin = Form<TFinGLItemSBalanceBForm>();
    EXPECT_EQ(twin.GetTitle(), QStringLiteral("定制核算项目余额表"));
    EXPECT_EQ(twin.windowTitle(), QStringLiteral("核算项余额表 - 联查"));
    EXPECT_EQ(twin.DrillRight, 0);
    EXPECT_FALSE(twin.edDetailType->isVisible());
    SetItemType("D");
    twin.SetModuleParams(QStringLiteral("O"), QString(),
                         Variant(Packet({{"DataType", Variant(3001)}, {"RefDataType", Variant(2067)},
                                         {"DetailType", Variant(QStringLiteral("A"))},
                                         {"BeginPeriodID", Variant(2)}, {"EndPeriodID", Variant(3)}})));
    EXPECT_EQ(twin.cdsData->RecordCount(), 4);
    EXPECT_EQ(twin.DrillRight, 1);
    EXPECT_EQ(twin.GetTitle(), QStringLiteral("部门余额表"));
    EXPECT_EQ(Visible({"AcctCode", "AcctName", "FullName"}), QStringLiteral("101"));
    ASSERT_TRUE(twin.cdsData->Locate(QStringLiteral("AcctID"), Variant(11220102)));
    twin.UpdateState();
    ASSERT_TRUE(twin.btnShow->isEnabled());
    modules.opened.clear();
    twin.btnShow->Click();
    ASSERT_EQ(modules.opened.size(), 1);
    EXPECT_EQ(modules.opened[0].code, QStringLiteral("F067S"));
    auto packet = ReadPacket(modules.opened[0].value);
    EXPECT_EQ(packet->FieldByName(QStringLiteral("DataType")).AsInteger(), 2067);
    EXPECT_EQ(packet->FieldByName(QStringLiteral("RefDataType")).AsInteger(), 3001);
    EXPECT_EQ(packet->FieldByName(QStringLiteral("RefMCode")).AsString(), QStringLiteral("F076S"));
    EXPECT_EQ(packet->FieldByName(QStringLiteral("BeginAcctID")).AsInteger(), 11220102);
    EXPECT_EQ(packet->FieldByName(QStringLiteral("ItemCode")).AsString(), QStringLiteral("D12"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
    Render(QStringLiteral("item-balance-linked"));
}

// Received conditions: another detail type resets the list and its
// quantity columns and shows the prompt; mode "O" queries, and the level
// button follows a tree-shaped detail type.
TEST_P(ItemBalanceForm, ModuleParametersResetOrQuery)
{
    Form();
    SetItemType("D");
    Detail("A");
    Load(2026, 2, 2026, 3);
    ASSERT_EQ(f().cdsData->RecordCount(), 4);
    f().ckShowQty->click();
    ASSERT_TRUE(Col("BalancePrice")->Visible());
    f().SetModuleParams(QStringLiteral("S"), QString(), Variant(Packet({{"DetailType", Variant(QStringLiteral("C"))}})));
    EXPECT_TRUE(f().cdsData->IsEmpty());
    EXPECT_FALSE(f().ckShowQty->isChecked());
    EXPECT_EQ(Visible({"BalancePrice", "DebitQty", "UMName"}), QStringLiteral("000"));
    EXPECT_FALSE(f().Band(4)->Visible());
    EXPECT_EQ(f().GetNoDataHint(), QStringLiteral("请指定部门余额表查询条件后，单击刷新数据按钮！"));
    EXPECT_FALSE(f().btnDetailLevels->isVisible());

    f().SetModuleParams(QStringLiteral("O"), QString(),
                        Variant(Packet({{"DetailType", Variant(QStringLiteral("SYS:CQ"))}, {"DetailLevels", Variant(1)}})));
    EXPECT_FALSE(f().Querying);
    EXPECT_EQ(f().cdsOpenWhere->FieldByName(QStringLiteral("DetailType")).AsString(), QStringLiteral("SYS:CQ"));
    EXPECT_TRUE(f().btnDetailLevels->isVisible());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

// Without a right on 2076 the list stays empty (the browse form's "-1=1").
class ItemBalanceNoRight : public ItemBalanceForm {
protected:
    ItemBalanceNoRight() { rights = {2066, 2067}; }
};

INSTANTIATE_TEST_SUITE_P(Backends, ItemBalanceNoRight, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

TEST_P(ItemBalanceNoRight, LevelZeroGivesAnEmptyList)
{
    Form();
    SetItemType("D");
    Detail("A");
    Load(2026, 2, 2026, 3);
    EXPECT_TRUE(f().cdsData->Active());
    EXPECT_TRUE(f().cdsData->IsEmpty());
    EXPECT_FALSE(f().btnShow->isEnabled());
}

} // namespace
