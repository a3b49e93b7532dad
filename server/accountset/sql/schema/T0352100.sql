-- Other stock issues, header (object type 3521): one row per bill, DocEntry
-- its id (entity class 3521). The bill's numbering, state and sign-off
-- fields, the plant FTCode and warehouse WHCode the stock leaves, the keeper
-- CustosID, the department (DeptID, DeptCode, DeptName shown as SourceName)
-- with its handler LinkManID, the total DocTotal, the price basis PriceList,
-- the zero-cost FreeTag and accounted-cost FactCostTag marks and the voucher
-- JrnlID with its memo. StockTag is 1 once the approving save has taken the
-- bill's lines out of stock: the movement runs only while it is 0.
-- DocAcctID is the account the posting booked for the document type
-- (T0000051.DocTypeAcctID).
CREATE TABLE T0352100 (
    -- columns: server/accountset/sql/columns/StockBillHeader.sql other-issue
);
CREATE INDEX IX_T0352100_DocDate ON T0352100 (DocDate);
CREATE INDEX IX_T0352100_WH ON T0352100 (FTCode, WHCode);
