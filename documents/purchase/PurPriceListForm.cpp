/*
 * Describes the purchase side of the price history as one constant record and hands it to the
 * engine through the constructor, which adds no behaviour of its own.
 */
#include "documents/purchase/PurPriceListForm.h"

const PriceHistorySide& TPurPriceListForm::PurchaseSide()
{
    // Built on the first call and kept until the program ends, so the reference given to the base
    // stays valid.
    static const PriceHistorySide side{
        QStringLiteral("PurPriceListForm"),
        QStringLiteral("最近采购价格列表"),
        {{QStringLiteral("PO"), QStringLiteral("采购订单价格"), QStringLiteral("QX_PURDocOrderList")},
         {QStringLiteral("PD"), QStringLiteral("收货采购订单价格"), QStringLiteral("QX_PURDocReceiptList")}},
        QStringLiteral("SupplierID"),
        QStringLiteral("全部供应商价格"),
        {{"DocNum", QStringLiteral("凭证编号"), 100, {}},
         {"DocDate", QStringLiteral("凭证日期"), 80, QStringLiteral("yyyy-mm-dd")},
         {"UMName", QStringLiteral("计量单位"), 60, {}},
         {"Qty", QStringLiteral("数量"), 80, QStringLiteral(",0.######;-,0.######")},
         {"Price", QStringLiteral("单价"), 80, {}},
         {"DocSuppName", QStringLiteral("供应商"), 160, {}},
         {"FormatStr", QString(), 60, {}, false}},
    };
    return side;
}

TPurPriceListForm::TPurPriceListForm(QWidget* parent) : TPriceHistoryForm(PurchaseSide(), parent) {}
