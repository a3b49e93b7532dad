-- Stock issues to a supplier, header (object type 3523, 采购出仓单): one row per
-- bill, DocEntry its id (entity class 3523). The fields of the other stock
-- issue's header (T0352100), with the supplier (SupplierID, SuppCode, its
-- name in SourceName), the reference number PONum and UpdOpening ("0" on a
-- new bill). StockTag is 1 once the approving save has taken the bill's
-- lines out of stock and written its source lines' open quantities back.
CREATE TABLE T0352300 (
    -- columns: server/accountset/sql/columns/StockBillHeader.sql supplier
);
CREATE INDEX IX_T0352300_DocDate ON T0352300 (DocDate);
CREATE INDEX IX_T0352300_Partner ON T0352300 (SupplierID, DocStatus);
CREATE INDEX IX_T0352300_WH ON T0352300 (FTCode, WHCode);
