-- 应收冲销 headers (object type 2309): one row per bill, DocEntry its id; the
-- customer whose open items are written off, the sums of the lines
-- (NetTotal, PayMargin: debit less credit of the signed lines), ReTag
-- (posted in red); the posting writes JrnlID. The columns are the
-- settlement documents' (T0230200). SettleTag is 1 while the write-off's
-- lines are applied to the open balances they name
-- (server/routines/Settlement).
CREATE TABLE T0230900 (
    -- columns: server/accountset/sql/columns/SettleHeader.sql customer
    -- with: ObjType int NOT NULL DEFAULT 2309
    ReTag bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_T0230900_DocDate ON T0230900 (DocDate);
