-- 现金存款 headers (object type 2207): one row per bill, DocEntry its id; the bank
-- account BankAcctID, the cash account DocAcctID, their names and the total;
-- the posting writes JrnlID.
CREATE TABLE T0220700 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 2207,
    DocNum nvarchar(40) NULL,
    DocDate datetime NULL,
    DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',
    StatusDesc nvarchar(30) NULL,
    Printed bit NOT NULL DEFAULT 0,
    NumCa int NULL,
    Maker nvarchar(50) NULL,
    MakerID nvarchar(38) NULL,
    MakeDate datetime NULL,
    Ratifier nvarchar(50) NULL,
    RatifierID nvarchar(38) NULL,
    ApproveDate datetime NULL,
    DocCur nvarchar(10) NULL,
    DocRate numeric(19,6) NULL,
    DeciDigit int NULL,
    DocTotal numeric(19,6) NULL,
    DocTotalFC numeric(19,6) NULL,
    DocAcctID int NULL,
    AcctName nvarchar(100) NULL,
    BankAcctID int NULL,
    BankAcctName nvarchar(100) NULL,
    PayMethod nvarchar(20) NULL,
    BizNum nvarchar(40) NULL,
    PayID nvarchar(38) NULL,
    Project nvarchar(20) NULL,
    DeptID int NULL,
    EmpID int NULL,
    JrnlID int NULL,
    JrnlMemo nvarchar(256) NULL,
    Remark nvarchar(500) NULL
);
CREATE INDEX IX_T0220700_DocDate ON T0220700 (DocDate);
