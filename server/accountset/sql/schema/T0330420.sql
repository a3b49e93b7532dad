-- 采购退货 lines (object type 3304): one row per line (DocEntry, DocIt),
-- RowID the row's own key in the pickers. The line is the trade line
-- column set (tag purchase-return) the entry forms read. Qty is in the line
-- unit UMCode; the open quantities are in that unit too: OpenWH still to
-- leave the warehouse, OpenQty still open for the next document (a credit
-- note, a receipt of the exchange), OpenOut the part of OpenQty already
-- issued, OReturnQty still returnable. The approvals move them by one
-- guarded UPDATE each, never below 0.
CREATE TABLE T0330420 (
    -- columns: server/accountset/sql/columns/TradeLine.sql purchase-return
    -- with: Qty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenQty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenWH numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenOut numeric(19,6) NOT NULL DEFAULT 0
    -- with: OReturnQty numeric(19,6) NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_T0330420_Line ON T0330420 (DocEntry, DocIt);
