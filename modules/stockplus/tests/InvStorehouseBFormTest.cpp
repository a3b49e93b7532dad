// The stock by warehouse on both backends: the first warehouse of the
// user's site when the user has none, "无" and no rows for a site without
// warehouses, a cancelled picker, a warehouse of another site, the footer.

#include "modules/stockplus/InvStorehouseBForm.h"
#include "modules/stockplus/tests/StockPlusFixture.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/common/pickers/SelWHForm.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {

using stockplustest::Rows;

class Storehouse : public stockplustest::Fixture {
protected:
    // The shown row checks rely on this call alone: no test calls a load afterwards, so the site
    // must be set before it.
    std::unique_ptr<TInvStorehouseBForm> OpenList()
    {
        return OpenDefinitionList<TInvStorehouseBForm>("W002;QX_InvStorehouseList");
    }
    static QStringList Keys(TInvStorehouseBForm& form)
    {
        // The site and warehouse codes are part of each key, so a row from the wrong warehouse
        // fails the comparison even when item and quantity agree.
        return Rows(*form.cdsData, {QStringLiteral("PartCode"), QStringLiteral("InvFTCode"), QStringLiteral("InvWHCode"),
                                    QStringLiteral("InvCurr")});
    }
    // Answers the picker: the row of the warehouse code, or Cancel.
    static void Answer(const char* warehouse)
    {
        // Queue the answer before calling ChooseWarehouse: the zero timer fires only once an event
        // loop runs, here the picker's own modal loop, when activeModalWidget can find it. The
        // pointer is captured, not its text, so pass a string literal or another string that
        // outlives the call.
        QTimer::singleShot(0, [warehouse] {
            auto* picker = qobject_cast<TSelWHForm*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            if (!warehouse) {
                picker->reject();
                return;
            }
            // Locate makes the wanted row current, and the OK click then accepts that row.
            ASSERT_TRUE(picker->cdsData->Locate(QStringLiteral("WHCode"), platform::Variant(QLatin1String(warehouse))));
            picker->btnOk->click();
        });
    }
};

TEST_P(Storehouse, FirstWarehouseOfTheSitePickerAndFooter)
{
    AtSite("F1");
    auto form = OpenList();
    EXPECT_EQ(form->lbWHDesc->text(), QStringLiteral("原料库"));
    EXPECT_EQ(form->TopCount, 200);
    EXPECT_EQ(Keys(*form), QStringList({"A01|F1|W1|24", "B01|F1|W1|5"}));
    platform::ui::GridColumn* qty = form->grdData->ColumnByFieldName(QStringLiteral("InvCurr"));
    ASSERT_NE(qty, nullptr);
    EXPECT_EQ(qty->Summary(), platform::ui::SummaryKind::Sum);
    // The footer adds the two rows shown: 24 + 5 = 29.
    EXPECT_DOUBLE_EQ(qty->SummaryValue().ToDouble(), 29);
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("InvAvgPrice"))->Summary(),
              platform::ui::SummaryKind::Average);

    stockplustest::Render(*form, QStringLiteral("stockplus-storehouse"));
    // Null rejects the picker; the name and both rows must stay as they were.
    Answer(nullptr);
    form->ChooseWarehouse();
    EXPECT_EQ(form->lbWHDesc->text(), QStringLiteral("原料库"));
    EXPECT_EQ(Keys(*form).size(), 2);

    // W3 belongs to F2, so the site in the condition has to change with the warehouse; keeping F1
    // would find no row.
    Answer("W3");
    form->ChooseWarehouse();
    EXPECT_EQ(form->lbWHDesc->text(), QStringLiteral("分厂库"));
    EXPECT_EQ(Keys(*form), QStringList({"A01|F2|W3|2"}));
    EXPECT_EQ(reportedErrors, QStringList());
}

TEST_P(Storehouse, SiteWithoutWarehouses)
{
    AtSite("F9");
    auto form = OpenList();
    EXPECT_EQ(form->lbWHDesc->text(), QStringLiteral("无"));
    EXPECT_TRUE(form->cdsData->IsEmpty());
}

TEST(StorehouseCondition, QuotesTheCodes)
{
    // The quote in F'1 is doubled to F''1, which keeps it inside the SQL literal. The function is
    // static and needs no fixture, hence the plain TEST.
    EXPECT_EQ(TInvStorehouseBForm::WarehouseCondition(QStringLiteral("F'1"), QStringLiteral("W1")),
              QStringLiteral("PartStatus = 'AC' AND InvFTCode = 'F''1' AND InvWHCode = 'W1' AND StockMag = 1"));
}

STOCKPLUS_BACKENDS(Storehouse);

} // namespace
