-- 销售退款 fee rows (2303, DocEntry, LineNum): the fee items with their amounts in
-- home and document currency.
CREATE TABLE T0230330 (
    -- columns: server/accountset/sql/columns/SettleFee.sql
);
CREATE UNIQUE INDEX IX_T0230330_Line ON T0230330 (DocEntry, LineNum);
