-- 现金存款 headers (object type 2207): one row per bill, DocEntry its id; the bank
-- account BankAcctID, the cash account DocAcctID, their names and the total;
-- the posting writes JrnlID.
CREATE TABLE T0220700 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 2207,
    -- columns: server/accountset/sql/columns/DepositHeader.sql
);
CREATE INDEX IX_T0220700_DocDate ON T0220700 (DocDate);
