-- 采购退款 headers (object type 2203): one row per bill, DocEntry its id; the bank
-- or cash account DocAcctID, the partner, the totals in home and document
-- currency and the bank reference BizNum; the posting writes JrnlID.
-- SettleTag is 1 while the lines are applied to the suppliers' open items
-- (T0228200, server/routines/Settlement): set by the approving save,
-- cleared by the save that leaves the approved state.
CREATE TABLE T0220300 (
    -- columns: server/accountset/sql/columns/SettleHeader.sql supplier
    -- with: ObjType int NOT NULL DEFAULT 2203
);
CREATE INDEX IX_T0220300_DocDate ON T0220300 (DocDate);
CREATE INDEX IX_T0220300_Partner ON T0220300 (SupplierID, DocStatus);
CREATE INDEX IX_T0220300_DateNum ON T0220300 (DocDate, DocNum);
