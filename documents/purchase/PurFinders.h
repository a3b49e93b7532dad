#pragma once
// The finder family of the purchase documents: one KeyFinderKind per
// document (its plug-in's finder is a TKeyFindForm on it). Every member:
// window caption "从清单选择", the document's header provider, closed and
// cancelled documents hidden until a search replaces that condition,
// newest first (DocDate DESC, DocEntry DESC), "选择" / "取消", the total
// (DocTotalFC) in its row's currency format; the search matches a
// supplier name or code, purchase organisation code, number, status text
// or remark containing the text (quoted as a literal).

#include "documents/dialogs/KeyFindForm.h"

namespace PurFinders {

const KeyFinderKind& Order();   // 3301, " 采购订单" (TPurOrderFindFrom)
// 3302, " 收货采购订单" (TPurReceiptFindFrom); the search also matches the
// supplier's reference number (PONum).
const KeyFinderKind& Receipt();
// 3303, " 采购账单" (TPurInvoiceFindFrom).
const KeyFinderKind& Invoice();
// 3304, " 采购退货" (TPurReturnFindFrom), "退货单号" / "退货日期".
const KeyFinderKind& Return();
// 3307, " 贷项账单" (TPurLoanNoteFindFrom), "贷项单号" / "贷项日期".
const KeyFinderKind& LoanNote();
// 3305, " 询价 / 供应商报价" (TPurRfqFindForm), "询价单号" / "询价日期".
const KeyFinderKind& Quotation();
// 3312, " 以往未清收货" (TInitReceiptFindFrom) on the receipt's provider.
const KeyFinderKind& InitReceipt();
// 3313, " 以往未清应付" (TInitPayableFindForm): "凭证日期", the supplier's
// name, the amount; the search matches name, number, status or remark.
const KeyFinderKind& InitPayable();

} // namespace PurFinders
