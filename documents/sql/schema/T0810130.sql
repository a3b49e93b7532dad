-- 销售订单, expense lines: the fees charged on the document (DocEntry,
-- LineNum), each with its currency, amount, tax and distribution method.
CREATE TABLE T0810130 (
    -- columns: server/accountset/sql/columns/TradeFee.sql
);
CREATE UNIQUE INDEX IX_T0810130_Line ON T0810130 (DocEntry, LineNum);
