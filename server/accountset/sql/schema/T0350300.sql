-- Stock transfers, header (object type 3503, "存货调拨单"): one row per bill,
-- DocEntry its id (entity class 3503). The bill's numbering, state and sign-off
-- fields, the site FTCode and warehouse WHCode, the keeper CustosID, the
-- department DeptID shown as SourceName, the total DocTotal and the voucher
-- JrnlID with its memo; StockTag is 1 once the approval has moved the stock.
-- The stock leaves the site FTCode / warehouse WHCode for ToFTCode /
-- ToWHCode; MFtTag marks a transfer whose approval posts a voucher (the
-- approving save sets it from the lines: some line's ToFTCode differs from
-- FTCode). ImmStocks: the approval moves the stock (else nothing moves and
-- the lines' OpenQty / OpenStocks stay open); UpdInvntry / UpdOpening are
-- one-character progress flags ("0" on a new transfer).
CREATE TABLE T0350300 (
    -- columns: server/accountset/sql/columns/StockBillHeader.sql transfer
);
CREATE INDEX IX_T0350300_DocDate ON T0350300 (DocDate);
