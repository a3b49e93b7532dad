-- 采购退货 lines (object type 3304) as far as the stock issues and the
-- posting read and write them: one row per line (DocEntry, DocIt), RowID the row's own key
-- in the pickers. Qty is in the line unit UMCode; the open quantities are
-- in that unit too: OpenWH still to leave the warehouse, OpenQty still
-- open for the next document, OpenOut the part of OpenQty already issued
-- (credit notes to be refunded), OReturnQty still returnable. The stock
-- issues' approvals move them by one guarded UPDATE each, never below 0.
CREATE TABLE T0330420 (
    -- columns: server/accountset/sql/columns/PurchaseLine.sql stock
);
CREATE UNIQUE INDEX UX_T0330420_Line ON T0330420 (DocEntry, DocIt);
