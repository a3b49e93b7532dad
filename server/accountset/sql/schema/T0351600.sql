-- Production material returns, header (object type 3516, "生产退料单"): the production bill header
-- columns (columns/StockBillHeader.sql, tag production), one row per bill, DocEntry its id
-- (entity class 3516).
CREATE TABLE T0351600 (
    -- columns: server/accountset/sql/columns/StockBillHeader.sql production
);
CREATE INDEX IX_T0351600_DocDate ON T0351600 (DocDate);
