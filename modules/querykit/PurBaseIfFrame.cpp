/*
 * Describes the purchase strip as one constant record, built on first use and shared by every
 * instance, which the base frame reads for its sources, items, row count and widths.
 */
#include "modules/querykit/PurBaseIfFrame.h"

const IfFrameKind& TPurBaseIfFrame::Kind()
{
    static const IfFrameKind kind{
        "PurBaseIfFrame",
        {{"O", "采购订单"}, {"I", "采购账单"}, {"D", "采购收货"}},
        {{"SuppCode", "供应商", "DocSuppName"},
         {"SuppGroupID", "供应商组", "SuppGroupName"},
         {"POCode", "采购部门", "POName"},
         {"BuyerCode", "采购员", "Buyer"},
         {"StateCode", "省份", "StateName"},
         {"ObjType", "单据类别", "ObjName"}},
        7,
        nullptr,
        83,
        170,
        98,
    };
    return kind;
}

TPurBaseIfFrame::TPurBaseIfFrame(QWidget* parent) : TQueryIfFrame(Kind(), parent) {}
