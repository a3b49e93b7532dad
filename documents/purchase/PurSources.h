#pragma once
// The source-picker records of the purchase documents that take a
// supplier's earlier lines over (documents/entry/SourcePickers): one
// builder, each record naming its kinds and differences.
//
// Receipt(): the purchase receipt's four kinds — orders (checked at start;
// in pick mode only those not shipped directly to a customer), pre-paid
// invoices, returns and stock receipts from suppliers (no amounts: the
// free text instead). The search matches the supplier's name and the
// status text (contained), the supplier code and the number (equal).
//
// Invoice(): the purchase invoice's four kinds — receipts (checked at
// start), orders, credit notes and stock receipts from suppliers; pick
// mode offers a stock receipt's lines by PreInvoice = 0 alone, the others'
// by OpenQty <> 0 AND ItStatus <> 'A'. The search matches the supplier's
// name, the number and the status text (contained) and the supplier code
// (equal). Its line picker (the receipt's columns without the due date,
// with the auxiliary number PackNo) is the one the credit note's picker
// takes too.
//
// Return(): the purchase return's four kinds — receipts (checked at
// start), credit notes, invoices and stock issues to suppliers (no
// amounts: the free text instead); lines by OpenQty <> 0, an invoice's by
// what is still returnable (OReturnQty > 0, amount OReturnSumFC) of the
// invoices received and stocked completely (UpdOpening "C", IntoOpening
// "0"/"C") and returnable (ReturnOpening "N"/"Y"), newest first. The
// search matches the supplier's name, the number and the status text
// (contained) and the supplier code (equal).
//
// Credit(): the purchase credit note's four kinds — returns (checked at
// start), pre-paid invoices, invoices (returnable ones, ReturnOpening
// "N"/"Y", by OReturnQty as for the return) and stock issues to suppliers
// (only lines not issued for a credit note to be refunded, PreInvoice 0);
// the others' lines by OpenQty <> 0 AND ItStatus <> 'A'; its line picker
// is the invoice's. The search
// matches the supplier's name, the status text and the remark (contained),
// the supplier code and the number (equal).
//
// Return and Credit: copy mode "DocStatus <> 'CG' AND UpdOpening = 'C'"
// newest first; the return's line picker shows number, item, unit,
// quantity, price and amount (the free text for stock issues).
//
// All: pick mode "DocStatus ='AC' AND UpdOpening <> 'C'", copy mode
// "DocStatus <>'CG' AND UpdOpening = 'C'"; the line picker offers
// " 导入汇率" / " 使用当前汇率".

#include "documents/entry/SourcePickers.h"

namespace PurSources {

const SourcePickerKind& Receipt();
const SourcePickerKind& Invoice();
const SourcePickerKind& Return();
const SourcePickerKind& Credit();

} // namespace PurSources
