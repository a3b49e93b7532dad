-- 销售收款 headers (object type 2302): one row per bill, DocEntry its id; the bank
-- or cash account DocAcctID, the partner, the totals in home and document
-- currency and the bank reference BizNum; the posting writes JrnlID.
-- SettleTag is 1 while the receipt's lines are applied to the bills they
-- settle (server/routines/Settlement): set by the approving save, cleared
-- by the save that leaves the approved state.
-- DepositTag is 1 while a held-receipt deposit (2206) whose DocEntry is
-- DepositEntry takes the receipt (server/routines/HeldFundsDeposit); no
-- provider of the receipt writes them.
CREATE TABLE T0230200 (
    -- columns: server/accountset/sql/columns/SettleHeader.sql customer
    DepositTag bit NOT NULL DEFAULT 0,
    DepositEntry int NULL
);
CREATE INDEX IX_T0230200_DocDateNum ON T0230200 (DocDate, DocNum);
CREATE INDEX IX_T0230200_Partner ON T0230200 (CustomerID, DocStatus);
CREATE INDEX IX_T0230200_DepositAcct ON T0230200 (DocAcctID, DocCur);
CREATE INDEX IX_T0230200_DepositEntry ON T0230200 (DepositEntry);
