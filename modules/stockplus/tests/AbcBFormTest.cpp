// The stock value share analysis: the shares' rounding with the remainder
// on the last row, a zero total, and on both backends the list of its
// definition with shares summing to exactly 100, narrowed lists
// recomputed and the footer.

#include "modules/stockplus/AbcBForm.h"
#include "modules/stockkit/StockBrowse.h"
#include "modules/stockplus/tests/StockPlusFixture.h"

#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QLineEdit>
#include <QSpinBox>

namespace {

using platform::Decimal;
using stockplustest::Rows;

Decimal D(const char* text)
{
    return Decimal::FromVariant(platform::Variant(QString::fromLatin1(text)));
}

QStringList Texts(const std::vector<std::optional<Decimal>>& shares)
{
    QStringList texts;
    for (const auto& s : shares)
        texts << (s ? s->ToString() : QStringLiteral("-"));
    return texts;
}

TEST(AbcShares, RoundedWithTheRemainderOnTheLastRow)
{
    const struct {
        std::vector<const char*> values;
        QStringList shares;
    } cases[] = {
        {{"7"}, {"100"}},
        {{"1", "1", "1"}, {"33.3333", "33.3333", "33.3334"}},
        {{"2", "1"}, {"66.6667", "33.3333"}},
        {{"1", "0", "-1", "2"}, {"50", "0", "-50", "100"}},
        {{"0", "0"}, {"-", "-"}},
        {{"5", "-5"}, {"-", "-"}},
    };
    for (const auto& c : cases) {
        std::vector<Decimal> values;
        for (const char* v : c.values)
            values.push_back(D(v));
        const auto shares = TAbcBForm::Shares(values);
        EXPECT_EQ(Texts(shares), c.shares) << c.shares.join(u' ').toStdString();
        Decimal sum;
        bool any = false;
        for (const auto& s : shares)
            if (s) {
                sum += *s;
                any = true;
            }
        if (any) {
            EXPECT_EQ(sum.ToString(), QStringLiteral("100"));
        }
    }
}

class Abc : public stockplustest::Fixture {
protected:
    std::unique_ptr<TAbcBForm> OpenList()
    {
        Catalogue(QStringLiteral("QX_InvAbcList"), QStringLiteral("1"),
                  {"RowID:S:RowID:0:1", "PartCode:S:存货代码:1:0", "PartDesc:S:存货名称:1:0", "MCName:S:类别名称:1:0",
                   "FTCode:S:地点:1:0", "FTCurr:F:现存量:0:0", "FTAvgPrice:F:平均单价:0:0", "FTAvgValue:F:库存金额:0:0",
                   "PlanCost:F:计划成本:0:0", "ValueRate:F:价值比重:0:0"});
        return OpenDefinitionList<TAbcBForm>("W004;QX_InvAbcList");
    }
    static QStringList Shares(TAbcBForm& form)
    {
        QStringList rows;
        platform::ClientDataSet& ds = *form.cdsData;
        for (ds.First(); !ds.Eof(); ds.Next())
            rows << ds.FieldByName(QStringLiteral("PartCode")).AsString() + u'|' +
                        ds.FieldByName(QStringLiteral("FTCode")).AsString() + u'|' +
                        (ds.FieldByName(QStringLiteral("ValueRate")).IsNull()
                             ? QStringLiteral("-")
                             : Decimal::FromVariant(ds.FieldByName(QStringLiteral("ValueRate")).Value()).Round(4).ToString());
        ds.First();
        return rows;
    }
};

// The whole list by value: 240, 240, 7.5 and the two sites without value; the
// shares sum to exactly 100, nothing is left to send, the footer sums.
TEST_P(Abc, SharesOfTheDefinitionsList)
{
    auto form = OpenList();
    EXPECT_EQ(form->TopCount, 0);
    EXPECT_EQ(form->edTop->text(), QStringLiteral("全部记录"));
    // 487.5 in all; the last row takes the remainder of the rounding.
    EXPECT_EQ(Shares(*form), QStringList({"A01|F1|49.2308", "A01|F2|49.2308", "B01|F1|1.5385", "C'01|F1|0",
                                          "C'01|F2|-0.0001"}));
    stockplustest::Render(*form, QStringLiteral("stockplus-abc"));
    EXPECT_EQ(form->cdsData->ChangeCount(), 0);
    platform::ui::GridColumn* rate = form->grdData->ColumnByFieldName(QStringLiteral("ValueRate"));
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->Summary(), platform::ui::SummaryKind::Sum);
    EXPECT_NEAR(rate->SummaryValue().ToDouble(), 100, 1e-9);
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("FTAvgPrice"))->Summary(),
              platform::ui::SummaryKind::Average);

    // A narrowed list (class 01.01. and below: item A01's two sites).
    stockkit::StockBrowse& browse = *form->browse;
    ASSERT_TRUE(browse.cdsTree->Locate(QStringLiteral("MCCode"), platform::Variant(QStringLiteral("M11"))));
    browse.ChooseClass();
    EXPECT_EQ(Shares(*form), QStringList({"A01|F1|50", "A01|F2|50"}));
    // Quick find over the definition's columns.
    form->edValue->setText(QStringLiteral("垫片"));
    form->ValueValidated();
    EXPECT_EQ(Shares(*form), QStringList({"B01|F1|100"}));
    // Only rows without value: no share.
    form->edValue->setText(QStringLiteral("销钉"));
    form->ValueValidated();
    EXPECT_EQ(Shares(*form), QStringList({"C'01|F1|-", "C'01|F2|-"}));
    EXPECT_EQ(reportedErrors, QStringList());
}

STOCKPLUS_BACKENDS(Abc);

} // namespace
