-- Production material returns, header (object type 3516, "生产退料单"): one row per bill,
-- DocEntry its id (entity class 3516). The bill's numbering, state and sign-off
-- fields, the site FTCode and warehouse WHCode, the keeper CustosID, the
-- department DeptID shown as SourceName, the total DocTotal and the voucher
-- JrnlID with its memo; StockTag is 1 once the approval has moved the stock.
-- The production columns: the department's code and name (DeptCode,
-- DeptName) and its person in charge LinkManID, the reference PONum, the
-- price basis PriceList, the zero-cost FreeTag, the accounted-cost
-- FactCostTag (issues) and the standard-cost StandCost (receipts), the
-- product being made (DocPartID, PartCode, DocPartDesc, its unit DocUMCode
-- / UMName), its bill-of-materials base quantity MakeBQty and the quantity
-- produced DocQty, from which the lines' quotas give their quantities;
-- DocAcctID the account the posting booked for the document type.
CREATE TABLE T0351600 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NULL,
    DocNum nvarchar(40) NULL,
    NumCa int NULL,
    HandWrtten bit NOT NULL DEFAULT 0,
    DocType nvarchar(2) NULL,
    DocStatus nvarchar(2) NULL,
    StatusDesc nvarchar(30) NULL,
    Printed bit NOT NULL DEFAULT 0,
    DocDate datetime NULL,
    Maker nvarchar(50) NULL,
    MakerID nvarchar(38) NULL,
    MakeDate datetime NULL,
    Modifier nvarchar(50) NULL,
    ModifierID nvarchar(38) NULL,
    ModifiyDate datetime NULL,
    Ratifier nvarchar(50) NULL,
    RatifierID nvarchar(38) NULL,
    ApproveDate datetime NULL,
    FTCode nvarchar(20) NULL,
    WHCode nvarchar(20) NULL,
    CustosID int NULL,
    DeptID int NULL,
    EmpID int NULL,
    SourceName nvarchar(100) NULL,
    DocTotal numeric(19,6) NULL,
    JrnlID int NULL,
    JrnlMemo nvarchar(200) NULL,
    Remark nvarchar(500) NULL,
    StockTag bit NOT NULL DEFAULT 0,
    DeptCode nvarchar(20) NULL,
    DeptName nvarchar(100) NULL,
    LinkManID int NULL,
    SupplierID int NULL,
    SuppCode nvarchar(30) NULL,
    PONum nvarchar(40) NULL,
    UserDocID int NULL,
    PriceList nvarchar(16) NULL,
    FreeTag bit NOT NULL DEFAULT 0,
    FactCostTag bit NOT NULL DEFAULT 0,
    StandCost bit NOT NULL DEFAULT 0,
    DocPartID int NULL,
    PartCode nvarchar(40) NULL,
    DocPartDesc nvarchar(200) NULL,
    DocUMCode nvarchar(8) NULL,
    UMName nvarchar(30) NULL,
    MakeBQty numeric(19,6) NULL,
    DocQty numeric(19,6) NULL,
    DocAcctID int NULL
);
CREATE INDEX IX_T0351600_DocDate ON T0351600 (DocDate);
