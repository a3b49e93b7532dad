-- Pre-billing documents (8108), fee lines: the fees charged on a
-- pre-billing document (DocEntry, LineNum), each with its fee item ExpnsID,
-- amount, tax and distribution method.
CREATE TABLE T0810830 (
    -- columns: server/accountset/sql/columns/TradeFee.sql
);
CREATE UNIQUE INDEX IX_T0810830_Line ON T0810830 (DocEntry, LineNum);
