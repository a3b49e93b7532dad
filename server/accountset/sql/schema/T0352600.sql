-- Production material requisitions, header (object type 3526, "生产领料单"): the production bill header
-- columns (columns/StockBillHeader.sql, tag production), one row per bill, DocEntry its id
-- (entity class 3526).
CREATE TABLE T0352600 (
    -- columns: server/accountset/sql/columns/StockBillHeader.sql production
);
CREATE INDEX IX_T0352600_DocDate ON T0352600 (DocDate);
