#pragma once
// The finder family of the sales documents: one KeyFinderKind per
// document (its plug-in's finder is a TKeyFindForm on it). Every member:
// window caption "从清单选择", the document's header provider, closed and
// cancelled documents hidden until a search replaces that condition,
// newest first (DocDate DESC, DocEntry DESC), "选择" / "取消", the total
// (DocTotalFC) in its row's currency format; the search matches a
// customer name, number, status text or remark containing the text, or a
// customer, sales organisation or sales office code beginning with it.

#include "documents/dialogs/KeyFindForm.h"

namespace SalFinders {

const KeyFinderKind& Order();       // 8101, " 销售订单"
const KeyFinderKind& Quotation();   // 8105, " 报价 / 客户询价"
const KeyFinderKind& Return();      // 8104, " 销售退货"
const KeyFinderKind& Delivery();    // 8102, " 销售发货"
const KeyFinderKind& Blanket();     // 8106, " 代销发货"
const KeyFinderKind& Invoice();     // 8103, " 销售账单"
const KeyFinderKind& LoanNote();    // 8107, " 贷项账单"
// 8112, " 以往未清发货" (QX_SALDocDelivery; the module's list condition
// "ObjType = 8112"): "发货单号", "单据日期".
const KeyFinderKind& InitDelivery();
// 8113, " 以往未清应收" (QX_InitDocReceivable): number "＃", date
// "凭证日期", the amount "金额"; the search without the organisation and
// office codes.
const KeyFinderKind& InitReceivable();
const KeyFinderKind& PreBilling();  // 8108, " 预留账单"
const KeyFinderKind& Retail();      // 8109, " 零售凭证" (no status column)

} // namespace SalFinders
