/*
 * Describes the sales side as data only: two sources (orders, deliveries), the partner column and
 * the column captions, widths and formats, which the constructor hands to TPriceHistoryForm.
 */
#include "documents/sales/SalPriceListForm.h"

const PriceHistorySide& TSalPriceListForm::SalesSide()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const PriceHistorySide side{
        QStringLiteral("SalPriceListForm"),
        QStringLiteral("最近销售价格列表"),
        {{QStringLiteral("SO"), QStringLiteral("销售订单价格"), QStringLiteral("QX_SALDocOrderList")},
         {QStringLiteral("SD"), QStringLiteral("销售发货单价格"), QStringLiteral("QX_SALDocDeliveryList")}},
        QStringLiteral("CustomerID"),
        QStringLiteral("全部客户价格"),
        {{"DocDate", QStringLiteral("凭证日期"), 80, QStringLiteral("yyyy-mm-dd")},
         {"DocNum", QStringLiteral("凭证编号"), 100, {}},
         {"UMName", QStringLiteral("计量单位"), 60, {}},
         {"Qty", QStringLiteral("数量"), 70, {}},
         {"Price", QStringLiteral("单价"), 80, {}},
         {"DocCustName", QStringLiteral("客户"), 160, {}}},
    };
    return side;
}

// SalesSide is static, so it can be called before the base exists.
TSalPriceListForm::TSalPriceListForm(QWidget* parent) : TPriceHistoryForm(SalesSide(), parent) {}
