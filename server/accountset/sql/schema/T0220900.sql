-- 应付冲销 headers (object type 2209): one row per bill, DocEntry its id; the
-- supplier whose open items are written off, the sums of the lines
-- (NetTotal, PayMargin: the signed lines, credit positive), ReTag (posted
-- in red); the posting writes JrnlID. The columns are the settlement
-- documents' (T0220200). SettleTag is 1 while the write-off's lines are
-- applied to the open balances they name (server/routines/Settlement).
CREATE TABLE T0220900 (
    -- columns: server/accountset/sql/columns/SettleHeader.sql supplier
    -- with: ObjType int NOT NULL DEFAULT 2209
    ReTag bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_T0220900_DocDate ON T0220900 (DocDate);
