-- 收入 headers (object type 2304): one row per bill, DocEntry its id; the bank
-- or cash account DocAcctID (written back by the posting) and the totals; the
-- posting writes JrnlID (DepositTag, DepositEntry: as T0230200's). The
-- payer: SourceType "E" an employee (EmpID,
-- EmpCode), "C" a customer (CustomerID, CustCode), "S" a supplier
-- (SupplierID, SuppCode), its name SourceName and the contact of a
-- customer or supplier (LinkManID, LinkMan, LinkPhone); the payment remark
-- PayRemark; the document currency's rounding, format; TempAcct when the
-- receiving account is the set's temporary revenue account; the lines'
-- sums NetTotal/NetTotalFC and the margins PayMargin/PayMarginFC (lines
-- less the received amount).
CREATE TABLE T0230400 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 2304,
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
    PayMethod nvarchar(20) NULL,
    BizNum nvarchar(40) NULL,
    PayID nvarchar(38) NULL,
    Project nvarchar(20) NULL,
    DeptID int NULL,
    EmpID int NULL,
    JrnlID int NULL,
    JrnlMemo nvarchar(256) NULL,
    Remark nvarchar(500) NULL,
    HandWrtten bit NOT NULL DEFAULT 0,
    SourceType nvarchar(1) NOT NULL DEFAULT 'E',
    EmpCode nvarchar(30) NULL,
    CustomerID int NULL,
    CustCode nvarchar(30) NULL,
    SupplierID int NULL,
    SuppCode nvarchar(30) NULL,
    SourceName nvarchar(100) NULL,
    LinkManID int NULL,
    LinkMan nvarchar(50) NULL,
    LinkPhone nvarchar(60) NULL,
    PayRemark nvarchar(200) NULL,
    RndMthd nvarchar(10) NULL,
    FormatStr nvarchar(40) NULL,
    TempAcct bit NOT NULL DEFAULT 0,
    NetTotal numeric(19,6) NULL,
    NetTotalFC numeric(19,6) NULL,
    PayMargin numeric(19,6) NULL,
    PayMarginFC numeric(19,6) NULL,
    DocType nvarchar(2) NULL,
    UserDocID int NULL,
    Modifier nvarchar(50) NULL,
    ModifierID nvarchar(38) NULL,
    ModifiyDate datetime NULL,
    DepositTag bit NOT NULL DEFAULT 0,
    DepositEntry int NULL
);
CREATE INDEX IX_T0230400_DocDate ON T0230400 (DocDate);
CREATE INDEX IX_T0230400_DepositAcct ON T0230400 (DocAcctID, DocCur);
CREATE INDEX IX_T0230400_DepositEntry ON T0230400 (DepositEntry);
