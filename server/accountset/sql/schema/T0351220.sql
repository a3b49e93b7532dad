-- Stock receipts from a supplier, lines (object type 3512): the stock issue
-- lines' fields (tag "supplier receipt": the supplier's item number VendorNum, the cost
-- and accounts the posting wrote), RowID the row's own key in the pickers
-- of the documents that take from the receipt. Qty is in the line unit
-- UMCode; the open quantities are in that unit too: OpenQty still open for
-- the next document, OpenWH still to leave the warehouse, OpenOut the part
-- of OpenQty already issued, OReturnQty still returnable; later documents'
-- approvals move them by one guarded UPDATE each, never below 0. A line
-- with a base reference (BaseType, BaseEntry, BaseIt) was taken from that
-- source line, and the receipt's approval lowered the source's open
-- quantity by Qty (converted into the source line's unit); a copied line
-- has none and touches no source.
CREATE TABLE T0351220 (
    RowID int IDENTITY(1,1) PRIMARY KEY,
    -- columns: server/accountset/sql/columns/StockIssueLine.sql supplier receipt
    -- with: Qty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenQty numeric(19,6) NOT NULL DEFAULT 0
    OpenWH numeric(19,6) NOT NULL DEFAULT 0,
    OpenOut numeric(19,6) NOT NULL DEFAULT 0,
    OReturnQty numeric(19,6) NOT NULL DEFAULT 0,
    PackNo nvarchar(40) NULL
);
CREATE UNIQUE INDEX UX_T0351220_Line ON T0351220 (DocEntry, DocIt);
CREATE INDEX IX_T0351220_Base ON T0351220 (BaseType, BaseEntry, BaseIt);
CREATE INDEX IX_T0351220_PartID ON T0351220 (PartID);
