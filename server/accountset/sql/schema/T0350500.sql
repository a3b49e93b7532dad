-- Form conversions, header (object type 3505, "形态转换单"): one row per bill,
-- DocEntry its id (entity class 3505). The bill's numbering, state and sign-off
-- fields, the site FTCode and warehouse WHCode, the keeper CustosID, the
-- department DeptID shown as SourceName, the total DocTotal and the voucher
-- JrnlID with its memo; StockTag is 1 once the approval has moved the stock.
CREATE TABLE T0350500 (
    -- columns: server/accountset/sql/columns/StockBillHeader.sql conversion
);
CREATE INDEX IX_T0350500_DocDate ON T0350500 (DocDate);
