// The current stock query on both backends: the batch's warehouse, site and
// total rows in their order, the totals converted into the item's units
// with value / quantity as their price, the limits and differences, the
// zero-stock box, the value box and the class tree, a failing batch and a
// group without the right.

#include "modules/stockplus/InvStorageBForm.h"
#include "modules/stockkit/StockBrowse.h"
#include "modules/stockplus/tests/StockPlusFixture.h"

#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

using stockplustest::Rows;

class InvStorage : public stockplustest::Fixture {
protected:
    std::unique_ptr<TInvStorageBForm> OpenList()
    {
        auto form = std::make_unique<TInvStorageBForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        return form;
    }
    static QStringList Keys(TInvStorageBForm& form)
    {
        return Rows(*form.cdsData, {QStringLiteral("PartCode"), QStringLiteral("FTCode"), QStringLiteral("WHCode"),
                                    QStringLiteral("CurrQty")});
    }
};

// Item totals only for items at several sites (first), site rows before
// their warehouses; the total converts F2's boxes into pieces, its pack
// quantity from the sites' pack unit, and its price is value / quantity.
TEST_P(InvStorage, RowsTotalsAndLimits)
{
    auto form = OpenList();
    EXPECT_EQ(Keys(*form), QStringList({"A01|-|-|48", "A01|F1|-|24", "A01|F1|W1|24", "A01|F2|-|2", "A01|F2|W3|2",
                                        "B01|F1|-|5", "B01|F1|W1|5"}));
    const QStringList detail = Rows(*form->cdsData, {QStringLiteral("UMCode"), QStringLiteral("PackUM"),
                                                     QStringLiteral("CurrPack"), QStringLiteral("Allocated"),
                                                     QStringLiteral("AvgPrice"), QStringLiteral("AvgValue"),
                                                     QStringLiteral("MaxQty"), QStringLiteral("MaxDifference"),
                                                     QStringLiteral("MinQty"), QStringLiteral("MinDifference"),
                                                     QStringLiteral("WHName"), QStringLiteral("MCLevelCode")});
    ASSERT_EQ(detail.size(), 7);
    EXPECT_EQ(detail[0], QStringLiteral("PCS|BOX|4|24|10|480|-|-|-|-|-|01.01."));
    EXPECT_EQ(detail[2], QStringLiteral("PCS|BOX|2|-|10|240|10|14|-|-|原料库|01.01."));
    EXPECT_EQ(detail[5], QStringLiteral("PCS|-|0|0|1.5|7.5|-|-|8|3|-|01."));
    // Unique row keys.
    const QStringList ids = Rows(*form->cdsData, {QStringLiteral("RowID")});
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());

    // With zero stock: the item without stock at two sites gets a total.
    form->ckNULL->click();
    EXPECT_EQ(Keys(*form).filter(QStringLiteral("C'01")),
              QStringList({"C'01|-|-|0", "C'01|F1|-|0", "C'01|F1|W2|0", "C'01|F2|-|0"}));
}

// The value box: codes and names equal, the description contained, a
// quote searched as typed; the class tree narrows to a class and those
// below it and a node without a code clears the filter.
TEST_P(InvStorage, ValueBoxAndClassTree)
{
    auto form = OpenList();
    // The value box's label: its key focuses the box, so no "&" is shown.
    bool labelled = false;
    for (const QLabel* label : form->findChildren<QLabel*>())
        labelled = labelled || (label->text() == QStringLiteral("查找存货(&B) - ") && label->buddy() == form->edValue);
    EXPECT_TRUE(labelled);
    form->ckNULL->click();
    form->edValue->setText(QStringLiteral("C'01"));
    form->ValueValidated();
    EXPECT_EQ(Keys(*form).size(), 4);
    form->edValue->setText(QStringLiteral("原料库"));
    form->ValueValidated();
    EXPECT_EQ(Keys(*form), QStringList({"A01|F1|W1|24", "B01|F1|W1|5"}));
    form->edValue->clear();
    form->ValueValidated();
    EXPECT_EQ(Keys(*form).size(), 11);

    stockkit::StockBrowse& browse = *form->browse;
    ASSERT_TRUE(browse.cdsTree->Active());
    ASSERT_TRUE(browse.cdsTree->Locate(QStringLiteral("MCCode"), platform::Variant(QStringLiteral("M11"))));
    EXPECT_TRUE(browse.ChooseClass());
    EXPECT_EQ(form->WhereText, QStringLiteral("MCLevelCode Like '01.01.%'"));
    EXPECT_EQ(form->edValue->text(), QStringLiteral("螺栓类"));
    EXPECT_EQ(Keys(*form).size(), 5);
    ASSERT_TRUE(browse.cdsTree->Locate(QStringLiteral("MCCode"), platform::Variant(QStringLiteral("M1"))));
    browse.ChooseClass();
    EXPECT_EQ(Keys(*form).size(), 7);
    EXPECT_EQ(stockkit::StockBrowse::ClassCondition(QStringLiteral("0'1.")), QStringLiteral("MCLevelCode Like '0''1.%'"));
}

// An empty class tree ignores the choice; a row limit emptied loads every
// row and shows "全部记录".
TEST_P(InvStorage, EmptyTreeAndAnEmptiedRowLimit)
{
    Execute(QStringLiteral("DELETE FROM T0101001"));
    auto form = OpenList();
    EXPECT_FALSE(form->browse->ChooseClass());
    EXPECT_TRUE(form->WhereText.isEmpty());
    form->TopCount = 2;
    form->LoadData(true);
    EXPECT_EQ(form->cdsData->RecordCount(), 2);
    form->edTop->clear();
    form->TopValidated();
    EXPECT_EQ(form->TopCount, 0);
    EXPECT_EQ(form->edTop->text(), QStringLiteral("全部记录"));
    EXPECT_EQ(form->cdsData->RecordCount(), 7);
}

// A batch the server refuses raises its error and leaves no rows; a group
// without the list's right reads no rows.
TEST_P(InvStorage, FailingBatchAndRights)
{
    auto form = OpenList();
    ASSERT_FALSE(form->cdsData->IsEmpty());
    Execute(QStringLiteral("DROP TABLE T0101013"));
    EXPECT_THROW(form->LoadData(true), platform::Error);
    EXPECT_TRUE(!form->cdsData->Active() || form->cdsData->IsEmpty());
}

TEST_P(InvStorage, NoRightNoRows)
{
    LogIn(-1);
    auto form = std::make_unique<TInvStorageBForm>();
    bool canShow = true;
    try {
        form->PrepareModule(canShow);
    } catch (const platform::Error& e) {
        ADD_FAILURE() << e.Message().toStdString();
    }
    // The batch filled the session table; the guarded provider reads none of it.
    EXPECT_TRUE(!form->cdsData->Active() || form->cdsData->IsEmpty());
}

STOCKPLUS_BACKENDS(InvStorage);

} // namespace
