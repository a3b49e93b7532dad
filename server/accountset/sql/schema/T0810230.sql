-- 销售发货, expense lines: the fees charged on a delivery (DocEntry,
-- LineNum), each with its currency, amount, tax and distribution method.
CREATE TABLE T0810230 (
    -- columns: server/accountset/sql/columns/TradeFee.sql
);
CREATE UNIQUE INDEX IX_T0810230_Line ON T0810230 (DocEntry, LineNum);
