-- Purchase returns (3304), expense rows: the expenses of the document
-- (DocEntry, LineNum), each with its fee item, currency, amount, tax and
-- distribution method, as the invoice's T0330330 keeps them.
CREATE TABLE T0330430 (
    -- columns: server/accountset/sql/columns/TradeFee.sql
);
CREATE UNIQUE INDEX IX_T0330430_Line ON T0330430 (DocEntry, LineNum);
