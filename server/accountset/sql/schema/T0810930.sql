-- Retail sales (8109), fee lines: the fees charged on a retail sale
-- (DocEntry, LineNum), each with its fee item ExpnsID, amount, tax and
-- distribution method; the posting books LineTotal and TaxSum.
CREATE TABLE T0810930 (
    -- columns: server/accountset/sql/columns/TradeFee.sql
);
CREATE UNIQUE INDEX IX_T0810930_Line ON T0810930 (DocEntry, LineNum);
