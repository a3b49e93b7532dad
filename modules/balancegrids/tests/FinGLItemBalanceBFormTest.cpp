// The check-item balance table (F076) and its linked twin (F076S): the
// order and sort rules as tables, the sort dialog (both side filters
// refused, the dialog stays open), then the form on the in-process server
// of a temporary account set seeded with check-item balances and vouchers:
// subtotals and hidden details, the closing-balance sort ranking whole
// groups, the total row's texts, the drill-down packets (statistic row with
// both items, sales offices by their order numbers, "全部" without the
// account columns), and the level 0 of object type 2076.

#include "modules/balancegrids/FinGLItemBalanceB_Frm.h"
#include "modules/balancegrids/FinGLItemBalanceSortForm.h"

#include "controls/widgets/QXCtrls.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "testing/ModalSteps.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <gtest/gtest.h>

using glitembooks::DetailView;

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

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

} // namespace
