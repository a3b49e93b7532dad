-- Sales credit notes (8107), fee lines: the layout of the invoice fee lines
-- (T0810330).
CREATE TABLE T0810730 (
    -- columns: server/accountset/sql/columns/TradeFee.sql
);
CREATE UNIQUE INDEX IX_T0810730_Line ON T0810730 (DocEntry, LineNum);
