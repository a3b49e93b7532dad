-- 采购订单 headers (object type 3301) as far as the finance postings read and
-- write them: one row per order, DocEntry its id. DocAcctID is the account a
-- purchase payment or settlement booked the order's advance on (written by
-- the posting in its transaction); JrnlID the voucher of the payment that
-- settled it first.
CREATE TABLE T0330100 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 3301,
    DocNum nvarchar(40) NULL,
    DocDate datetime NULL,
    DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',
    StatusDesc nvarchar(30) NULL,
    SupplierID int NULL,
    SuppCode nvarchar(30) NULL,
    DocSuppName nvarchar(100) NULL,
    DocCur nvarchar(10) NULL,
    DocRate numeric(19,6) NULL,
    DocTotal numeric(19,6) NULL,
    DocTotalFC numeric(19,6) NULL,
    DocAcctID int NULL,
    JrnlID int NULL,
    Remark nvarchar(500) NULL
);
CREATE INDEX IX_T0330100_Partner ON T0330100 (SupplierID, DocStatus);
