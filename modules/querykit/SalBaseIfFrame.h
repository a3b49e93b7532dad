#pragma once
// TSalBaseIfFrame: the sales condition strip on the query kit's frame
// (TQueryIfFrame): sources "I" 销售账单, "D" 销售发货, "O" 销售订单, "Q"
// 销售报价; the sales items (销售事业部 only with the sales option OGTag);
// 9 level rows without options.

#include "modules/querykit/QueryIfFrame.h"

class TSalBaseIfFrame : public TQueryIfFrame {
    Q_OBJECT
public:
    explicit TSalBaseIfFrame(QWidget* parent = nullptr);
    static const IfFrameKind& Kind();
};
