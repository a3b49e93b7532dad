-- Stock counts, header (object type 3504, "库存盘点单"): one row per bill,
-- DocEntry its id (entity class 3504). The bill's numbering, state and sign-off
-- fields, the site FTCode and warehouse WHCode, the keeper CustosID, the
-- department DeptID shown as SourceName, the total DocTotal and the voucher
-- JrnlID with its memo; StockTag is 1 once the approval has moved the stock.
CREATE TABLE T0350400 (
    -- columns: server/accountset/sql/columns/StockBillHeader.sql count
);
CREATE INDEX IX_T0350400_DocDate ON T0350400 (DocDate);
