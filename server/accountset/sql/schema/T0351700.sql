-- Finished product receipts, header (object type 3517, "产品入库单"): the production bill header
-- columns (columns/StockBillHeader.sql, tag production), one row per bill, DocEntry its id
-- (entity class 3517).
CREATE TABLE T0351700 (
    -- columns: server/accountset/sql/columns/StockBillHeader.sql production
);
CREATE INDEX IX_T0351700_DocDate ON T0351700 (DocDate);
