-- Inventory cost allocations, header (object type 3506, "存货费用分摊"): one row per bill,
-- DocEntry its id (entity class 3506). The bill's numbering, state and sign-off
-- fields, the site FTCode and warehouse WHCode, the keeper CustosID, the
-- department DeptID shown as SourceName, the total DocTotal and the voucher
-- JrnlID with its memo; StockTag is 1 once the approval has moved the stock.
CREATE TABLE T0350600 (
    -- columns: server/accountset/sql/columns/StockBillHeader.sql cost-share
);
CREATE INDEX IX_T0350600_DocDate ON T0350600 (DocDate);
