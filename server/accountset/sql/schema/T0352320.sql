-- Stock issues to a supplier, lines (object type 3523): the other stock
-- issue's line fields (T0352120), the supplier's item number VendorNum,
-- FreeQty / WastageQty, and PreInvoice, set on a line taken from a
-- credit note to be refunded. A line with a base reference (BaseType,
-- BaseEntry, BaseIt) was taken from that source line, and the approval
-- moves the source line's open quantity by Qty (converted into the source
-- line's unit); a copied line has none and touches no source.
CREATE TABLE T0352320 (
    -- columns: server/accountset/sql/columns/StockIssueLine.sql supplier
);
CREATE UNIQUE INDEX UX_T0352320_Line ON T0352320 (DocEntry, DocIt);
CREATE INDEX IX_T0352320_Base ON T0352320 (BaseType, BaseEntry, BaseIt);
CREATE INDEX IX_T0352320_PartID ON T0352320 (PartID);
