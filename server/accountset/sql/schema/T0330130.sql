-- 采购订单 expense rows (object type 3301): the expenses of an order
-- (DocEntry, LineNum), each with its currency, amount, tax, distribution
-- method and whether the supplier charges it (SuppTag); PaidFC what was paid
-- of it in the document currency.
CREATE TABLE T0330130 (
    -- columns: server/accountset/sql/columns/TradeFee.sql purchase-order
);
CREATE UNIQUE INDEX IX_T0330130_Line ON T0330130 (DocEntry, LineNum);
