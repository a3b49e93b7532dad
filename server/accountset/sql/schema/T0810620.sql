-- 代销发货 lines (object type 8106): the sales delivery's line columns
-- (T0810220), one row per line (DocEntry, DocIt), RowID the row's own key
-- in the pickers. Qty is in the line unit UMCode; the open quantities are
-- in that unit too: OpenWH still to leave the warehouse, OpenQty still
-- open for the next document, OpenOut the part of OpenQty already issued,
-- OReturnQty still returnable; WaitQty the source line's open quantity
-- when the line was taken; ToStocks, InvoiceQty, ReturnQty what later
-- documents write.
CREATE TABLE T0810620 (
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
CREATE UNIQUE INDEX UX_T0810620_Line ON T0810620 (DocEntry, DocIt);
