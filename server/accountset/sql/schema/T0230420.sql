-- 收入 lines (2304): one per account booked: ItAcctID and the amount in home and
-- line currency.
CREATE TABLE T0230420 (
    -- columns: server/accountset/sql/columns/CashBillLine.sql
);
CREATE UNIQUE INDEX IX_T0230420_Line ON T0230420 (DocEntry, DocIt);
