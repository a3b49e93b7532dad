-- Purchase receipt lines (object types 3302 and 3312): one row per line
-- (DocEntry, DocIt), RowID the row's own key. Qty is in the line unit
-- UMCode, as are the open quantities (OpenQty not yet invoiced, OpenWH not
-- yet put into stock, OpenOut, OReturnQty still returnable). The line is
-- the trade line column set (tag purchase-receipt) the entry forms read.
CREATE TABLE T0330220 (
    -- columns: server/accountset/sql/columns/TradeLine.sql purchase-receipt
    -- The quantity the receipt's check found.
    CheckingQty numeric(19,6) NULL
);
CREATE UNIQUE INDEX UX_T0330220_Line ON T0330220 (DocEntry, DocIt);
