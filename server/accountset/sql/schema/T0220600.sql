-- 暂存资金存款 headers (object type 2206): one row per bill, DocEntry its id; the
-- bank account BankAcctID, the interim account DocAcctID and their names; the
-- posting writes JrnlID.
CREATE TABLE T0220600 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 2206,
    -- columns: server/accountset/sql/columns/DepositHeader.sql interim
);
CREATE INDEX IX_T0220600_DocDate ON T0220600 (DocDate);
