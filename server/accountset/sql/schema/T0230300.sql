-- 销售退款 headers (object type 2303): one row per bill, DocEntry its id; the bank
-- or cash account DocAcctID, the partner, the totals in home and document
-- currency and the bank reference BizNum; the posting writes JrnlID. The
-- columns are the sales receipt's (T0230200): the refund is the same
-- settlement document paying money back.
-- SettleTag is 1 while the refund's lines are applied to the credit notes
-- and opening receivables they settle (server/routines/Settlement).
CREATE TABLE T0230300 (
    -- columns: server/accountset/sql/columns/SettleHeader.sql customer
    -- with: ObjType int NOT NULL DEFAULT 2303
);
CREATE INDEX IX_T0230300_DocDateNum ON T0230300 (DocDate, DocNum);
CREATE INDEX IX_T0230300_Partner ON T0230300 (CustomerID, DocStatus);
