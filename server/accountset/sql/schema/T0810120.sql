-- 销售订单 lines (object type 8101): one row per line (DocEntry, DocIt),
-- RowID the row's own key in the pickers. The fields of every trade
-- document line and the order's own: requested and shipping dates
-- ItReqDate/ShipDate, the plan PlanRef, the direct-ship purchase order
-- PurOrderNum, dimensions, and the follow-up quantities later documents
-- write (DeliveryQty/-Pack, InvoiceQty/-Pack, ReturnQty/-Pack,
-- AllocatedQty, MakeQty..., PurQty, OpenPurQty). Qty is in the line unit
-- UMCode and the open quantities are in that unit too: OpenQty still open
-- for the next document, OpenWH still to leave the warehouse, OpenOut the
-- part of OpenQty already issued, OReturnQty still returnable. ItStatus
-- "N" nothing done, "Y" part, "C" complete, "A" cancelled by an order
-- change (no open quantity). The source quotation line is Base*; every
-- write-back is one guarded UPDATE, never below 0.
CREATE TABLE T0810120 (
    -- columns: server/accountset/sql/columns/TradeLine.sql sales sales-ordering
    -- with: Qty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenQty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenWH numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenOut numeric(19,6) NOT NULL DEFAULT 0
    -- with: OReturnQty numeric(19,6) NOT NULL DEFAULT 0
    -- The quantity pre-billed (预留账单, 8108): raised by a pre-billing
    -- document's approving save, never above Qty under quantity control;
    -- OpenQty stays for the invoice and delivery that follow.
    PreBillQty numeric(19,6) NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_T0810120_Line ON T0810120 (DocEntry, DocIt);
CREATE INDEX IX_T0810120_Base ON T0810120 (BaseType, BaseEntry, BaseIt);
