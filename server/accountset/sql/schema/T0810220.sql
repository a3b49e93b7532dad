-- 销售发货 lines (object type 8102) as far as the stock issues and the
-- posting read and write them: one row per line (DocEntry, DocIt), RowID the row's own key
-- in the pickers. Qty is in the line unit UMCode; the open quantities are
-- in that unit too: OpenWH still to leave the warehouse, OpenQty still
-- open for the next document, OpenOut the part of OpenQty already issued
-- (credit notes to be refunded), OReturnQty still returnable. The stock
-- issues' approvals move them by one guarded UPDATE each, never below 0.
-- The delivery's own: WaitQty the source line's open quantity when the
-- line was taken; what later documents write: ToStocks (issued), InvoiceQty,
-- ReturnQty, RefReturn (exchanged), RefInvoice; PostOpen / PostOpenQty the
-- cost still open on instalment terms.
CREATE TABLE T0810220 (
    -- columns: server/accountset/sql/columns/TradeLine.sql sales sales-delivery
    -- with: Qty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenQty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenWH numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenOut numeric(19,6) NOT NULL DEFAULT 0
    -- with: OReturnQty numeric(19,6) NOT NULL DEFAULT 0
    PostOpen numeric(19,6) NULL,
    PostOpenQty numeric(19,6) NULL,
    ToStocks numeric(19,6) NULL,
    RefReturn numeric(19,6) NULL,
    RefInvoice numeric(19,6) NULL
);
CREATE UNIQUE INDEX UX_T0810220_Line ON T0810220 (DocEntry, DocIt);
