-- 采购订单 lines (object type 3301): one row per line (DocEntry, DocIt),
-- RowID the row's own key in the pickers. Qty is in the line unit UMCode;
-- OpenQty is what no receipt has taken yet ("N" lines of an approved
-- order), ReceiveQty, InvoiceQty and ReturnQty what the follow-up
-- documents took. Source references Base* (a requisition line 3308, a sales
-- line), follow-up references Target*; quantities, prices and amounts as on
-- every trade document line, with the purchase item's unit, price control
-- and the supplier's part number VendorNum.
CREATE TABLE T0330120 (
    -- columns: server/accountset/sql/columns/TradeLine.sql purchase-order
);
CREATE UNIQUE INDEX IX_T0330120_Line ON T0330120 (DocEntry, DocIt);
CREATE INDEX IX_T0330120_Base ON T0330120 (BaseType, BaseEntry, BaseIt);
CREATE INDEX IX_T0330120_Part ON T0330120 (PartID);
