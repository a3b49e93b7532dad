-- 销售收款 fee rows (2302, DocEntry, LineNum): the fee items with their amounts in
-- home and document currency.
CREATE TABLE T0230230 (
    -- columns: server/accountset/sql/columns/SettleFee.sql
);
CREATE UNIQUE INDEX IX_T0230230_Line ON T0230230 (DocEntry, LineNum);
