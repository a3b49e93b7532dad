// The sales line lists on both backends: every line provider answers the
// list's command text with the fields the pages need, the first show, the
// first visit of a page with the order page's value, a page kept when
// revisited, the per-page row limits, the state texts per page and the
// layout keys per page.

#include "modules/salesplus/SalListBForm.h"
#include "modules/salesplus/tests/SalesPlusFixture.h"

#include "platform/ui/GridView.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using platform::Variant;
using salesplustest::Values;

class SalLineLists : public salesplustest::Fixture {
protected:
    std::unique_ptr<TSalListBForm> OpenList()
    {
        auto form = std::make_unique<TSalListBForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        return form;
    }
};

// Each provider takes the list's conditions on its output columns and
// has every field the pages and the value box name; drafts stay out.
TEST_P(SalLineLists, ProvidersAnswerTheListsCommandText)
{
    const char* fields[] = {"RowID",  "ObjType", "DocEntry", "DocNum",   "DocDate",   "ItNum",    "ItStatus",
                            "DocStatus", "CustCode", "DocCustName", "SOCode", "OGCode", "SPCode", "SPName",
                            "SerialNum", "PartCode", "ItDesc", "MCName", "Price", "ItTotal", "ItTotalFC", "FormatStr",
                            "UMName", "Qty", "OpenQty"};
    const struct {
        const char* provider;
        QStringList docs;
    } cases[] = {{"QX_SALDocOrderList", {"SO002"}},   {"QX_SALDocDeliveryList", {"DL003"}},
                 {"QX_SALDocInvoiceList", {"IV004"}}, {"QX_SALDocReturnList", {"RT005"}},
                 {"QX_SALDocLoanNoteList", {}},       {"QX_SALDocQuotationList", {"QT006"}},
                 {"QX_SALDocRetailList", {"RS007"}}};
    const QString value = TSalListBForm::ValueText(QStringLiteral("螺"));
    for (const auto& c : cases) {
        auto ds = Read(QLatin1String(c.provider),
                       QStringLiteral("TOP 1 WHERE (%1) AND (ItStatus <> '0') ORDER BY DocDate Desc, ItNum").arg(value));
        for (const char* f : fields)
            EXPECT_TRUE(ds->FindField(QLatin1String(f))) << c.provider << ' ' << f;
        EXPECT_EQ(Values(*ds, "DocNum"), c.docs) << c.provider;
    }
    // The class name and the salesperson come with the line.
    auto ds = Read(QStringLiteral("QX_SALDocOrderList"), QStringLiteral("WHERE MCName Like '%紧固%'"));
    EXPECT_EQ(Values(*ds, "SerialNum"), QStringList({"SN-9"}));
    EXPECT_EQ(Values(*ds, "SPName"), QStringList({"李四"}));
    EXPECT_EQ(Values(*ds, "CustCode"), QStringList({"C02"}));
}

// The first show: 200 order lines without drafts, newest date first and
// by line number; the delivery page loads on its first visit with the
// order page's value; back on the order page nothing reloads.
TEST_P(SalLineLists, PagesLoadOnTheirFirstVisit)
{
    auto form = OpenList();
    const TSalListBForm::Page& order = form->PageAt(0);
    EXPECT_EQ(form->ObjType(), 8181);
    EXPECT_EQ(form->GetTitle(), QStringLiteral("销售订单明细表"));
    EXPECT_EQ(order.data->RecordCount(), 200);
    const QStringList numbers = Values(*order.data, "ItNum");
    EXPECT_EQ(numbers.first(), QStringLiteral("1"));
    EXPECT_EQ(numbers.at(1), QStringLiteral("2"));
    EXPECT_FALSE(Values(*order.data, "ItStatus").contains(QStringLiteral("0")));
    EXPECT_FALSE(Values(*order.data, "DocNum").contains(QStringLiteral("SO001")));
    EXPECT_FALSE(form->PageAt(1).data->Active());
    // The buttons are always enabled on the line lists.
    for (const char* name : {"btnShow", "sbFrist", "sbPrior", "sbNext", "sbLast"})
        EXPECT_TRUE(form->Control(name)->isEnabled()) << name;

    order.value->setText(QStringLiteral("SN-9"));
    form->ValueValidated(0);
    EXPECT_EQ(Values(*order.data, "ItNum"), QStringList({"3"}));
    order.value->setText(QStringLiteral("华东"));
    form->pgDoc->setCurrentIndex(1);
    const TSalListBForm::Page& delivery = form->PageAt(1);
    EXPECT_EQ(form->ObjType(), 8182);
    EXPECT_EQ(form->GetTitle(), QStringLiteral("销售发货明细表"));
    // The page's own layout labels are the ones the framework sizes.
    EXPECT_EQ(form->TopSplitter(), delivery.topLabel);
    EXPECT_EQ(form->BottomSplitter(), delivery.bottomLabel);
    EXPECT_EQ(delivery.value->text(), QStringLiteral("华东"));
    // The shared filter is the one the order page applied.
    EXPECT_TRUE(delivery.data->Active());
    EXPECT_TRUE(delivery.data->CommandText().contains(QStringLiteral("SerialNum = 'SN-9'")));
    EXPECT_TRUE(delivery.data->IsEmpty());

    Execute(QStringLiteral("UPDATE T0810120 SET ItDesc = '改过' WHERE DocEntry = 2 AND DocIt = 3"));
    form->pgDoc->setCurrentIndex(0);
    EXPECT_EQ(Values(*order.data, "ItDesc"), QStringList({"垫片"}));
    EXPECT_EQ(form->ObjType(), 8181);
    EXPECT_EQ(form->TopSplitter(), order.topLabel);
}

// Each page keeps its own row limit: the invoice page cleared lists all
// its lines and shows "全部记录"; the order page keeps 200.
TEST_P(SalLineLists, RowLimitsPerPage)
{
    auto form = OpenList();
    form->pgDoc->setCurrentIndex(2);
    const TSalListBForm::Page& invoice = form->PageAt(2);
    EXPECT_TRUE(invoice.data->CommandText().startsWith(QStringLiteral("TOP 200 ")));
    invoice.top->clear();
    form->TopValidated(2);
    EXPECT_EQ(invoice.top->text(), QStringLiteral("全部记录"));
    EXPECT_FALSE(invoice.data->CommandText().contains(QStringLiteral("TOP")));
    EXPECT_EQ(invoice.data->RecordCount(), 1);
    form->pgDoc->setCurrentIndex(0);
    EXPECT_EQ(form->TopCount, 200);
    EXPECT_EQ(form->PageAt(0).top->text(), QStringLiteral("前 200 条记录"));
}

TEST(SalLineStates, TextsPerPage)
{
    // Pages: order, delivery, invoice, return, credit note, quotation.
    const struct {
        const char* value;
        const char* texts[6];
    } cases[] = {{"0", {"草稿", "草稿", "草稿", "草稿", "草稿", "草稿"}},
                 {"N", {"待发货", "待开票", "待发货", "待开票", "正文", "正文"}},
                 {"Y", {"执行", "已开票", "已发货", "已开票", "执行", "正文"}},
                 {"C", {"完成", "完成", "完成", "完成", "完成", "正文"}},
                 {"A", {"撤销", "撤销", "撤销", "撤销", "撤销", "撤销"}},
                 {"X", {"未知", "未知", "未知", "未知", "未知", "未知"}},
                 {"", {"未知", "未知", "未知", "未知", "未知", "未知"}}};
    for (const auto& c : cases)
        for (int page = 0; page < 6; ++page)
            EXPECT_EQ(TSalListBForm::LineStatusText(page, QString::fromUtf8(c.value)), QString::fromUtf8(c.texts[page]))
                << c.value << ' ' << page;
    EXPECT_EQ(TSalListBForm::LineStatusText(6, QStringLiteral("N")), QStringLiteral("N"));
}

// The layout key names the class, the view and the provider, no object
// type; the return page's layout is stored apart from the order page's.
TEST_P(SalLineLists, LayoutsPerPage)
{
    auto form = OpenList();
    QString key;
    form->GetLayoutKey(form->PageAt(0).view, form->PageAt(0).provider, key);
    EXPECT_EQ(key, QStringLiteral("TSalListBForm_grdOrder_QX_SALDocOrderList"));
    form->GetLayoutKey(form->PageAt(3).view, form->PageAt(3).provider, key);
    EXPECT_EQ(key, QStringLiteral("TSalListBForm_grdReturn_QX_SALDocReturnList"));

    form->pgDoc->setCurrentIndex(3);
    form->PageAt(3).view->ColumnByFieldName(QStringLiteral("PartCode"))->SetWidth(177);
    form.reset();
    auto again = OpenList();
    again->pgDoc->setCurrentIndex(3);
    EXPECT_EQ(again->PageAt(3).view->ColumnByFieldName(QStringLiteral("PartCode"))->Width(), 177);
    EXPECT_NE(again->PageAt(0).view->ColumnByFieldName(QStringLiteral("PartCode"))->Width(), 177);
    again->resize(1000, 420);
    again->show();
    QApplication::processEvents();
    again->grab().save(QStringLiteral("SalListBForm.png"));
}

SALESPLUS_BACKENDS(SalLineLists);

} // namespace
