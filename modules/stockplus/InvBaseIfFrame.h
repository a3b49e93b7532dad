#pragma once
// TInvBaseIfFrame: the condition frame of the production statistics
// (TInvYLTJBForm, TInvCLTJBForm): the level list "分组项 - " of the grouped
// queries' condition strip (TQueryIfFrame, one engine for the sales,
// purchase and inventory frames) without its source and currency boxes.
// The items, in this order: " - " (clears a level), 部门 DeptCode, with
// WithStockItems 仓库 WHCode, 分类 MCCode, the item caption PartCode and with
// WithItemProps one row per item property (caption " - " property caption,
// DefProp0 …), 单据类别 ObjType, with WithDateItems 年, 月, 季度. Level rows:
// 2, plus 2 with date items, plus 2 with stock items, plus the number of
// properties. The owner sets the switches, then SetStyle and Init; it reads
// GetTypeCodeList, GroupCount and TypeText when it loads.

#include "modules/querykit/QueryIfFrame.h"

class TInvBaseIfFrame : public TQueryIfFrame {
    Q_OBJECT
public:
    explicit TInvBaseIfFrame(QWidget* parent = nullptr);

    // The item list and the level rows built, the initial choice made
    // (PartCode with DefaultToItem, else "没有分组").
    void Init();
    // The chosen codes joined by "," without blanks; empty without a level.
    QString GetTypeCodeList() { return GetGroupFields(); }
};
