-- 代销发货, expense lines: the fees charged on a consignment delivery
-- (DocEntry, LineNum), each with its currency, amount, tax and
-- distribution method.
CREATE TABLE T0810630 (
    -- columns: server/accountset/sql/columns/TradeFee.sql
);
CREATE UNIQUE INDEX IX_T0810630_Line ON T0810630 (DocEntry, LineNum);
