-- Sales returns, expense lines: the fees charged on a return (DocEntry,
-- LineNum), each with its currency, amount, tax and distribution method.
CREATE TABLE T0810430 (
    -- columns: server/accountset/sql/columns/TradeFee.sql
);
CREATE UNIQUE INDEX IX_T0810430_Line ON T0810430 (DocEntry, LineNum);
