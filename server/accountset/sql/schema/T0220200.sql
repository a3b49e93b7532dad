-- 采购付款 headers (object type 2202): one row per bill, DocEntry its id; the bank
-- or cash account DocAcctID, the partner, the totals in home and document
-- currency and the bank reference BizNum; the posting writes JrnlID.
-- SettleTag is 1 while the lines are applied to the suppliers' open items
-- (T0228200, server/routines/Settlement): set by the approving save,
-- cleared by the save that leaves the approved state.
CREATE TABLE T0220200 (
    -- columns: server/accountset/sql/columns/SettleHeader.sql supplier
    -- with: ObjType int NOT NULL DEFAULT 2202
);
CREATE INDEX IX_T0220200_DocDate ON T0220200 (DocDate);
CREATE INDEX IX_T0220200_Partner ON T0220200 (SupplierID, DocStatus);
CREATE INDEX IX_T0220200_DateNum ON T0220200 (DocDate, DocNum);
