#pragma once
// The write-back of a stock issue to a partner (3522, 3523), of a stock
// receipt from a partner (3512, 3513), of a sales
// return (8104), of a pre-billing document (8108) or of a sales order
// (8101) into its source documents, run by
// the approval's stock movement (StockIssue) or the order's approval
// (SalOrder) inside its savepoint, so that a refusal stores nothing.
//
// - Only lines with a base reference (BaseEntry above 0) and a quantity
//   touch a source; copied lines carry none and touch nothing.
// - The source is found by the line's BaseType (and PreInvoice for the two
//   kinds that share a document with another kind). The open quantity the
//   source-line picker reads for that kind moves by the line's Qty converted
//   from the line unit into the source line's unit, as one guarded UPDATE:
//     8106 consignment, 8102 delivery, 8103 invoice    OpenWH     down  WHOpening
//     8103 pre-invoice (PreInvoice)                     OpenQty    down  UpdOpening
//     8101 order                                        OpenQty    down  DlvStatus   (line state)
//     3513 customer stock receipt                       OpenQty    down  UpdOpening
//     3304 purchase return, 3307 credit note            OpenWH     down  WHOpening
//     3307 credit note to be refunded (PreInvoice)      OpenOut    up    UpdOpening
//     3303 purchase invoice                             OReturnQty down  ReturnOpening
//     3512 supplier stock receipt                       OpenQty    down  UpdOpening
//   the sales delivery (8102) and the consignment delivery (8106) lower
//   OpenQty of order lines (line state, DlvStatus; DeliveryQty raised) and
//   of customer stock issues, the delivery also of pre-invoices and returns;
//   the sales credit note (8107) lowers OpenQty of returns, pre-invoices
//   (its lines without InvoiceRetrunTag) and customer stock issues, and
//   OReturnQty of invoice lines (its lines with InvoiceRetrunTag; flag
//   ReturnOpening), raising the invoice line's LoanNoteQty;
//   the sales invoice (8103) lowers OpenQty of deliveries and consignment
//   deliveries (InvoiceQty raised; the invoiced lines' ItTotal also lowers
//   the document's OpenDlvBalance, never below 0), of order lines (line
//   state, DlvStatus; InvoiceQty raised), customer stock issues and credit
//   notes;
//   the pre-billing document (8108) raises an approved order line's
//   pre-billed quantity PreBillQty ("up", never above the line's Qty; no
//   header flag, no line state: the order stays open for its invoice);
//   the purchase return (3304) lowers OpenQty of receipts, credit notes
//   and supplier stock issues and OReturnQty of invoice lines (flag
//   ReturnOpening); the purchase credit note (3307) lowers OpenQty of
//   returns, pre-paid invoices (its lines without InvoiceRetrunTag) and
//   supplier stock issues, and OReturnQty of invoice lines (its lines
//   with InvoiceRetrunTag);
//   and for the sales order (8101) and the purchase order (3301):
//     8105 quotation (approved only)                    OpenQty    down  UpdOpening  (line state)
//     3308 requisition (approved only)                  OpenQty    down  UpdOpening  (line state)
//   the stock receipts from a supplier (3512) and from a customer (3513):
//     3302 purchase receipt, 3303 purchase invoice      OpenWH     down  WHOpening
//     3303 pre-invoice (PreInvoice)                     OpenQty    down  UpdOpening
//     3301 purchase order                               OpenQty    down  DlvStatus   (line state)
//     3523 supplier stock issue                         OpenQty    down  UpdOpening
//     8107 credit note                                  OpenWH     down  WHOpening
//     8107 refund bill (PreInvoice)                     OpenOut    up    UpdOpening
//     8103 sales invoice                                OReturnQty down  ReturnOpening
//     3522 customer stock issue                         OpenQty    down  UpdOpening
//   "down" never goes below 0, "up" never above the line's OpenQty (Qty for
//   PreBillQty); a line
//   issuing more than is open refuses the approval with a text naming the
//   line, and a reference to a missing source line or to a kind the issue
//   does not take from refuses too, as does a quotation not stored "AC".
// - A source with line state moves its line's ItStatus in the same UPDATE:
//   "C" when nothing is left open, else "Y" (a cancelled "A" line stays
//   "A"), and names the taking line in TargetType, TargetEntry, TargetIt
//   and TargetRef (the taker's DocNum, "-", its ItNum).
// - The flag of each source header touched follows all its lines, in the
//   same transaction: "C" when nothing is open any more, "N" when every
//   line is still wholly open, "Y" otherwise.

#include <QString>

#include <vector>

namespace platform::sql {
class GatewayQuery;
}

namespace UnitConversion {
class BillUnits;
}

namespace IssueWriteBack {

// The document that takes from its sources: its type, header and line
// tables and entry.
struct Taker {
    int objectType;
    const char* header;
    const char* lines;
    int docEntry;
    // Only the taker's lines that also meet this condition on "L." (the
    // line table's alias) write back; empty: every line.
    QString lineCondition = {};
    // The quantity each line takes, an expression on "L."; empty: L.Qty.
    QString quantity = {};
};

// The lines of the taker (only those whose DocIt is in onlyLines when it is
// given); false with errorText set when it refuses. refuseOver false (no
// quantity control): a line taking more than is open takes what is open,
// down to 0, and refuses nothing. Database failures are thrown.
bool WriteBack(platform::sql::GatewayQuery& query, const Taker& taker, UnitConversion::BillUnits& units, bool refuseOver,
               QString& errorText, const std::vector<int>* onlyLines = nullptr);

// The inverse of WriteBack for the sources whose open quantity goes down:
// each referenced line (of onlyLines when given) gives its quantity back
// to its source line, never above that line's Qty; a source with line state
// is "N" again when wholly open, else "Y" ("A" stays); the source headers'
// flags follow. Lines whose source is gone give nothing back.
void GiveBack(platform::sql::GatewayQuery& query, const Taker& taker, UnitConversion::BillUnits& units,
              const std::vector<int>* onlyLines = nullptr);

} // namespace IssueWriteBack
