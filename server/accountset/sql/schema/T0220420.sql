-- 支出 lines (2204): one per account booked: ItAcctID and the amount in home and
-- line currency.
CREATE TABLE T0220420 (
    -- columns: server/accountset/sql/columns/CashBillLine.sql
);
CREATE UNIQUE INDEX IX_T0220420_Line ON T0220420 (DocEntry, DocIt);
