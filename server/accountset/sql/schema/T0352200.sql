-- Stock issues to a customer, header (object type 3522, 销售出仓单): one row per
-- bill, DocEntry its id (entity class 3522). The fields of the other stock
-- issue's header (T0352100), with the customer (CustomerID, CustCode, its
-- name in SourceName), the reference number PONum and UpdOpening ("0" on a
-- new bill). StockTag is 1 once the approving save has taken the bill's
-- lines out of stock and written its source lines' open quantities back.
CREATE TABLE T0352200 (
    -- columns: server/accountset/sql/columns/StockBillHeader.sql customer
);
CREATE INDEX IX_T0352200_DocDate ON T0352200 (DocDate);
CREATE INDEX IX_T0352200_Partner ON T0352200 (CustomerID, DocStatus);
CREATE INDEX IX_T0352200_WH ON T0352200 (FTCode, WHCode);
