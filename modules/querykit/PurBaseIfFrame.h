#pragma once
// TPurBaseIfFrame: the purchase condition strip on the query kit's frame
// (TQueryIfFrame): sources "O" 采购订单, "I" 采购账单 (chosen at start), "D"
// 采购收货; the items 供应商, 供应商组, 采购部门, 采购员, 省份, 单据类别 (the
// stock items, the item properties and the date items by the host's
// switches); 7 level rows without options. The purchase detail and summary
// queries and the purchase analysis reports host it unchanged: each sets
// the switches and OnGroupItemsChanged before InitConditions.

#include "modules/querykit/QueryIfFrame.h"

class TPurBaseIfFrame : public TQueryIfFrame {
    Q_OBJECT
public:
    explicit TPurBaseIfFrame(QWidget* parent = nullptr);
    static const IfFrameKind& Kind();
};
