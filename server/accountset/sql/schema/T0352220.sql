-- Stock issues to a customer, lines (object type 3522): the other stock
-- issue's line fields (T0352120), the customer's item number VendeeNum,
-- FreeQty / WastageQty, and PreInvoice, set on a line taken from a
-- pre-invoice. A line with a base reference (BaseType,
-- BaseEntry, BaseIt) was taken from that source line, and the approval
-- moves the source line's open quantity by Qty (converted into the source
-- line's unit); a copied line has none and touches no source.
CREATE TABLE T0352220 (
    -- columns: server/accountset/sql/columns/StockIssueLine.sql customer
);
CREATE UNIQUE INDEX UX_T0352220_Line ON T0352220 (DocEntry, DocIt);
CREATE INDEX IX_T0352220_Base ON T0352220 (BaseType, BaseEntry, BaseIt);
CREATE INDEX IX_T0352220_PartID ON T0352220 (PartID);
