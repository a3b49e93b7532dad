-- 销售收款 headers (object type 2302): one row per bill, DocEntry its id; the bank
-- or cash account DocAcctID, the partner, the totals in home and document
-- currency and the bank reference BizNum; the posting writes JrnlID.
-- SettleTag is 1 while the receipt's lines are applied to the bills they
-- settle (server/routines/Settlement): set by the approving save, cleared
-- by the save that leaves the approved state.
CREATE TABLE T0230200 (
    -- columns: server/accountset/sql/columns/SettleHeader.sql customer
);
CREATE INDEX IX_T0230200_DocDateNum ON T0230200 (DocDate, DocNum);
CREATE INDEX IX_T0230200_Partner ON T0230200 (CustomerID, DocStatus);
