-- 银行取款 headers (object type 2208): one row per bill, DocEntry its id; the bank
-- account BankAcctID, the cash account DocAcctID, their names and the total;
-- the posting writes JrnlID.
CREATE TABLE T0220800 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 2208,
    -- columns: server/accountset/sql/columns/DepositHeader.sql
);
CREATE INDEX IX_T0220800_DocDate ON T0220800 (DocDate);
