-- Requests for quotation (3305), expense rows: the expenses of the
-- document (DocEntry, LineNum), each with its fee item, currency, amount,
-- tax and distribution method, as the invoice's T0330330 keeps them.
CREATE TABLE T0330530 (
    -- columns: server/accountset/sql/columns/TradeFee.sql
);
CREATE UNIQUE INDEX IX_T0330530_Line ON T0330530 (DocEntry, LineNum);
