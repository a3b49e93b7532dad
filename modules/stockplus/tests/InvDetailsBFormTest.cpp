// The stock movement journal (W005) on both backends: the outline of
// titles, movements and subtotals in their order with the running balance,
// the outline texts, an empty journal, the site without a name.

#include "modules/stockplus/InvDetailsBForm.h"
#include "modules/stockplus/tests/MovementFixture.h"

#include "framework/common/pickers/DateifFrame.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSet>

namespace {

using namespace stockplustest;

// Both tests open the form through OpenJournal. Outline turns the loaded dataset into plain
// strings, so row order, indentation, quantities and balances are compared in one step.
class InvDetails : public MovementFixture {
protected:
    // The dates and the site are set before LoadData so that the load runs for them; the default
    // range is December 2026 and the site is F1. The caller owns the returned form.
    std::unique_ptr<TInvDetailsBForm> OpenJournal(const QDate& begin = QDate(2026, 12, 1),
                                                  const QDate& end = QDate(2026, 12, 31))
    {
        auto form = std::make_unique<TInvDetailsBForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        form->DateFrame->SetDates(begin, end);
        form->SetSite(QStringLiteral("F1"));
        form->LoadData(true);
        return form;
    }
    // Writes each row as type text, quantity text, balance and RowID, in dataset order, and leaves
    // the cursor at the end. The RowID is cut to five characters: a movement's short id such as 3
    // stays whole, while titles show TTTT- and subtotals FFFF-.
    static QStringList Outline(TInvDetailsBForm& form)
    {
        QStringList rows;
        platform::ClientDataSet& ds = *form.cdsData;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            // Title and subtotal rows carry no balance, and the null prints as "-", which keeps it
            // apart from a real zero.
            const platform::Field& balance = ds.FieldByName(QStringLiteral("DocInvCurr"));
            rows << TInvDetailsBForm::DataTypeText(ds) + u'|' + TInvDetailsBForm::QtyText(ds, QString()) + u'|' +
                        (balance.IsNull() ? QStringLiteral("-") : balance.AsString()) + u'|' +
                        ds.FieldByName(QStringLiteral("RowID")).AsString().left(5);
        }
        return rows;
    }
};

// A01 in two warehouses of F1, then B01: item title, warehouse title,
// movements, warehouse subtotal …, item subtotal; the issue shows "出 ".
TEST_P(InvDetails, OutlineOfTwoWarehouses)
{
    auto form = OpenJournal();
    // One full-width space per level: warehouse titles and item subtotals take one, movements and
    // warehouse subtotals two.
    const QString s1 = QStringLiteral("　"), s2 = QStringLiteral("　　");
    // The balance runs within one item and warehouse: in W1 it goes 3, 3 + 10 = 13, 13 - 4 = 9,
    // and W2 starts again at 2.
    EXPECT_EQ(Outline(*form),
              QStringList({QStringLiteral("A01 - 螺栓|入 |-|TTTT-"), s1 + QStringLiteral("W1 - 原料库|入 |-|TTTT-"),
                           s2 + QStringLiteral("供应商甲|入 3|3|1"), s2 + QStringLiteral("生产部|入 10|13|3"),
                           s2 + QStringLiteral("客户乙|出 4|9|4"),
                           s2 + QStringLiteral("W1 - 原料库 - 小　　计|入 |-|FFFF-"),
                           s1 + QStringLiteral("W2 - 成品库|入 |-|TTTT-"), s2 + QStringLiteral("供应商甲|入 2|2|5"),
                           s2 + QStringLiteral("W2 - 成品库 - 小　　计|入 |-|FFFF-"),
                           s1 + QStringLiteral("A01 - 小　　计|入 |-|FFFF-"), QStringLiteral("B01 - 垫片|入 |-|TTTT-"),
                           s1 + QStringLiteral("W1 - 原料库|入 |-|TTTT-"), s2 + QStringLiteral("供应商甲|入 5|5|2"),
                           s2 + QStringLiteral("W1 - 原料库 - 小　　计|入 |-|FFFF-"),
                           s1 + QStringLiteral("B01 - 小　　计|入 |-|FFFF-")}));
    // Subtotals sum their group's movements; inserted keys never repeat.
    EXPECT_EQ(Rows(*form->cdsData, {QStringLiteral("DataType"), QStringLiteral("InQty"), QStringLiteral("OutQty")})
                  .filter(QRegularExpression(QStringLiteral("^[12]\\|"))),
              QStringList({QStringLiteral("2|13|4"), QStringLiteral("2|2|0"), QStringLiteral("1|15|4"),
                           QStringLiteral("2|5|0"), QStringLiteral("1|5|0")}));
    // Uniqueness needs the full RowID, since Outline's cut makes all titles look alike.
    const QStringList ids = Rows(*form->cdsData, {QStringLiteral("RowID")});
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(form->cdsData->ChangeCount(), 0);   // nothing to send
    Render(*form, QStringLiteral("InvDetailsBForm"));
}

TEST_P(InvDetails, EmptyJournalAndSiteWithoutName)
{
    // No movement falls in this range, so not even a title or subtotal row may appear.
    auto form = OpenJournal(QDate(2025, 1, 1), QDate(2025, 1, 31));
    EXPECT_TRUE(form->cdsData->IsEmpty());
    // The label follows SetSite at once, without another load.
    form->SetSite(QStringLiteral("F9"));
    EXPECT_EQ(form->lbFTDesc->text(), QStringLiteral("无"));
    form->SetSite(QStringLiteral("F2"));
    EXPECT_EQ(form->lbFTDesc->text(), QStringLiteral("分厂"));
}

STOCKPLUS_BACKENDS(InvDetails);

} // namespace
