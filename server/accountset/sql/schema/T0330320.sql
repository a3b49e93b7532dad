-- 采购账单 lines (object type 3303): one row per line (DocEntry, DocIt),
-- RowID the row's own key in the pickers. The line is the trade line
-- column set (tag purchase-invoice) the entry forms read. Qty is in the
-- line unit UMCode; the open quantities are in that unit too: OpenWH still
-- to go into the warehouse, OpenQty still open for the next document,
-- OpenOut the part of OpenQty already issued, OReturnQty still returnable.
-- The approvals move them by one guarded UPDATE each, never below 0.
CREATE TABLE T0330320 (
    -- columns: server/accountset/sql/columns/TradeLine.sql purchase-invoice
    -- with: Qty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenQty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenWH numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenOut numeric(19,6) NOT NULL DEFAULT 0
    -- with: OReturnQty numeric(19,6) NOT NULL DEFAULT 0
    -- The invoice's own: the base's distributed expenses taken over, the
    -- quantity its cost covers, the expenses still in transit and the
    -- quantity shipped directly to a customer.
    BaseDistrbSum numeric(19,6) NULL,
    FactQty numeric(19,6) NULL,
    OpenDistrbSum numeric(19,6) NULL,
    CustomerQty numeric(19,6) NULL
);
CREATE UNIQUE INDEX UX_T0330320_Line ON T0330320 (DocEntry, DocIt);
