-- 销售款核销 headers (object type 2305): one row per bill, DocEntry its id; the
-- settling credit note (LoanNote*) or advance, the settlement account
-- DocAcctID (written back by the posting), CreatePost and the total; the
-- posting writes JrnlID.
CREATE TABLE T0230500 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 2305,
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
    CustomerID int NULL,
    CustCode nvarchar(30) NULL,
    DocCustName nvarchar(100) NULL,
    DocCur nvarchar(10) NULL,
    DocRate numeric(19,6) NULL,
    DeciDigit int NULL,
    DocTotal numeric(19,6) NULL,
    DocTotalFC numeric(19,6) NULL,
    DocAcctID int NULL,
    CreatePost bit NOT NULL DEFAULT 1,
    LoanNoteNum nvarchar(40) NULL,
    LoanNoteObjType int NULL,
    LoanNoteEntry int NULL,
    Project nvarchar(20) NULL,
    DeptID int NULL,
    EmpID int NULL,
    JrnlID int NULL,
    JrnlMemo nvarchar(256) NULL,
    Remark nvarchar(500) NULL
);
CREATE INDEX IX_T0230500_DocDate ON T0230500 (DocDate);
-- The customer's in-use check before a delete looks the customer up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0230500_Customer ON T0230500 (CustomerID) WHERE CustomerID IS NOT NULL;
