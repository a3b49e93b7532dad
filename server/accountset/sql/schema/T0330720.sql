-- 采购贷项账单 lines (object type 3307): one row per line (DocEntry, DocIt),
-- RowID the row's own key in the pickers. The line is the trade line
-- column set (tag purchase-credit) the entry forms read. Qty is in the line
-- unit UMCode; the open quantities are in that unit too: OpenWH still to
-- leave the warehouse, OpenQty still open for the next document, OpenOut
-- the part of OpenQty already issued (credit notes to be refunded),
-- OReturnQty still returnable. The approvals move them by one guarded
-- UPDATE each, never below 0. InvoiceRetrunTag 1: the line credits an
-- invoice line's returned quantity (OReturnQty of T0330320).
CREATE TABLE T0330720 (
    -- columns: server/accountset/sql/columns/TradeLine.sql purchase-credit
    -- with: Qty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenQty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenWH numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenOut numeric(19,6) NOT NULL DEFAULT 0
    -- with: OReturnQty numeric(19,6) NOT NULL DEFAULT 0
    -- The credit note's own, as the invoice's lines keep them: the base's
    -- distributed expenses taken over, the quantity its cost covers, the
    -- expenses still in transit, the quantity shipped directly to a
    -- customer; and the invoice mark.
    BaseDistrbSum numeric(19,6) NULL,
    FactQty numeric(19,6) NULL,
    OpenDistrbSum numeric(19,6) NULL,
    CustomerQty numeric(19,6) NULL,
    InvoiceRetrunTag bit NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_T0330720_Line ON T0330720 (DocEntry, DocIt);
