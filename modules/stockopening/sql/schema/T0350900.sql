-- 存货期初入库 headers (object type 3509): the stock a warehouse of a plant
-- held when the account set started, one row per document, DocEntry its id
-- (entity class 3509). The stock bill's numbering, state and sign-off
-- fields, the site FTCode and warehouse WHCode, the keeper CustosID, the
-- total DocTotal, the price basis PriceList and UpdInvntry ("N" on a new
-- document); the voucher JrnlID with its memo; StockTag is 1 once the
-- approval has booked the stock in (server/routines/StockIssue, kind 3509).
-- FreeTag and FactCostTag stay false (the stock bill columns the other
-- stock bills share).
CREATE TABLE T0350900 (
    -- columns: server/accountset/sql/columns/StockBillHeader.sql other-receipt opening
);
CREATE INDEX IX_T0350900_DocDate ON T0350900 (DocDate);
