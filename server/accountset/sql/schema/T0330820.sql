-- 采购申请 lines (object type 3308), on the trade line set (tag
-- requisition) with the requisition's own columns: one row per line (DocEntry, DocIt),
-- RowID the row's own key in the order's picker. Qty and OpenQty are in the
-- line unit UMCode: OpenQty is what no purchase order has taken yet (every
-- order's approval lowers it by one guarded UPDATE, never below 0), ItStatus
-- "N" nothing ordered, "Y" part, "C" all. The suggested supplier
-- (SupplierID, SuppCode), the confirmed purchase price PurPrice beside the
-- estimated Price, the demand and requisition dates, the use and the
-- item's properties; Target* name the order line that took from it last.
CREATE TABLE T0330820 (
    -- columns: server/accountset/sql/columns/TradeLine.sql requisition
    -- with: Qty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenQty numeric(19,6) NOT NULL DEFAULT 0
    PurPrice numeric(19,6) NULL,
    DemDate datetime NULL,
    PurDate datetime NULL,
    SupplierID int NULL,
    SuppCode nvarchar(30) NULL,
    UseDesc nvarchar(200) NULL
);
CREATE UNIQUE INDEX UX_T0330820_Line ON T0330820 (DocEntry, DocIt);
CREATE INDEX IX_T0330820_Open ON T0330820 (FTCode, SupplierID, ItStatus);
