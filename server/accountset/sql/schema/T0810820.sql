-- 预留账单 lines (object type 8108): the shipping documents' trade line
-- columns (the delivery's tags), one row per line (DocEntry, DocIt), RowID
-- the row's own key. Each line is an order line taken over (BaseType 8101,
-- BaseEntry, BaseIt, BaseRef "<order number>-<line number>") with the
-- order's prices, tax, warehouse, serial string and property values; Qty
-- is in the line unit UMCode, OpenQty the order line's open quantity when
-- it was taken. DeliveryQty and ReturnQty are written by later processing.
-- The approving save starts the lines ("N").
CREATE TABLE T0810820 (
    -- columns: server/accountset/sql/columns/TradeLine.sql sales sales-delivery
    -- with: Qty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenQty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenWH numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenOut numeric(19,6) NOT NULL DEFAULT 0
    -- with: OReturnQty numeric(19,6) NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_T0810820_Line ON T0810820 (DocEntry, DocIt);
CREATE INDEX IX_T0810820_Base ON T0810820 (BaseType, BaseEntry, BaseIt);
