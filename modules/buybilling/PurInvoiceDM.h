#pragma once
// TPurInvoiceDM: the data module of the purchase invoice (object type 3303,
// "采购账单"), on the purchase document module. An invoice bills what a
// supplier delivered; its lines are typed or taken over from the supplier's
// receipts, orders, credit notes and stock receipts of the invoice's site
// (pending invoicing, with the source reference and the quantity still to
// invoice, WaitQty), or copied from finished documents without any
// reference. A take-over appends to the lines entered before.
//
// Every save runs the server's document hooks of 3303. The approving save
// (state not yet 3, DocStatus "AC") fixes the payable values on the header
// before it is sent: DocPayment (null 0), AcctPayment := DocPayment,
// DocBalance := DocTotal − DocPayment in both currencies, the credit-note,
// advance and open delivery amounts 0, FixDate := DueDate. The server's
// hook (server/routines) checks and sets them again with its own authority,
// books the stock, lowers the sources and leaves the open item. No batch or
// serial records are written. Invoices cannot be cancelled, restored or
// closed.

#include "documents/purchase/PurTakeOverDM.h"

class TPurInvoiceDM : public TPurTakeOverDM {
public:
    static constexpr int ObjType = 3303;

    // Object type 3303, the providers QX_PURDocInvoice, QX_PURDocInvoiceIt,
    // QX_PURDocInvoice (navigation), QX_PURDocInvoiceExpns; the finder
    // TPurInvoiceFindFrom; pickers titled by "开票".
    explicit TPurInvoiceDM(QObject* owner = nullptr);

    // The purchase item fill, then ToCustomer false: only a line taken from
    // an order is shipped directly to a customer.
    void ItemChanged() override;
    // The base's unit picker; a unit chosen also converts WaitQty from the
    // old unit to the new one when it is not 0.
    void ChangeLineUnit() override;

    // cdsEntry's before-apply: the server hooks run; the approving save
    // fixes the payable values (above) and, when its goods go into stock
    // (ImmStocks, not PreInvoice), writes their batch and serial receipt
    // records ("A"); any other save the records alone ("+").
    void cdsEntryBeforeApplyUpdates() override;
    // A line taken from a receipt or a stock receipt is in stock already,
    // one shipped to a customer never goes in: neither gets batch or
    // serial records from the invoice.
    bool LineMovesStock() const override;

    // JrnlMemo := "采购账单 + 付款 - <SuppCode>" for an invoice paid on
    // receipt, else "采购账单 - <SuppCode>"; only while the document may be
    // edited and has a supplier code.
    void SetJournalMemo(bool cashBill);

protected:
    // "选择待对账" and "复制" append to the lines; pick mode takes an order
    // line's ToCustomer and the posting accounts of any other source that
    // has them.
    TakeOverRules SourceRules() override;
    // The purchase defaults, then ExportTax, Cashbill, PreInvoice false;
    // ReturnOpening, WHOpening, UpdOpening, IntoOpening "0"; the open
    // delivery, booked payment, credit-note and advance amounts 0; FixDate
    // := DueDate; ImmStocks from the purchase option ImmStocks.
    void EntryAfterInsert() override;
};
