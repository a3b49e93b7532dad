-- Other stock receipts, header (object type 3511, "其他入库单"): one row per bill,
-- DocEntry its id (entity class 3511). The bill's numbering, state and sign-off
-- fields, the site FTCode and warehouse WHCode, the keeper CustosID, the
-- department DeptID shown as SourceName, the total DocTotal and the voucher
-- JrnlID with its memo; StockTag is 1 once the approval has moved the stock.
-- FreeTag marks a zero-cost receipt (not posted); DocAcctID is the account
-- the posting booked for the document type (T0000051.DocTypeAcctID).
CREATE TABLE T0351100 (
    -- columns: server/accountset/sql/columns/StockBillHeader.sql other-receipt
);
CREATE INDEX IX_T0351100_DocDate ON T0351100 (DocDate);
