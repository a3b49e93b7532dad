-- Stock issues to a customer, header (object type 3522, 销售出仓单): one row per
-- bill, DocEntry its id (entity class 3522). The fields of the other stock
-- issue's header (T0352100), with the customer (CustomerID, CustCode, its
-- name in SourceName), the reference number PONum and UpdOpening ("0" on a
-- new bill). StockTag is 1 once the approving save has taken the bill's
-- lines out of stock and written its source lines' open quantities back.
CREATE TABLE T0352200 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NULL,
    DocNum nvarchar(40) NULL,
    NumCa int NULL,
    HandWrtten bit NOT NULL DEFAULT 0,
    DocType nvarchar(2) NULL,
    UserDocID int NULL,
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
    DeptCode nvarchar(20) NULL,
    DeptName nvarchar(100) NULL,
    EmpID int NULL,
    LinkManID int NULL,
    CustomerID int NULL,
    CustCode nvarchar(30) NULL,
    SourceName nvarchar(100) NULL,
    PONum nvarchar(40) NULL,
    UpdOpening nvarchar(1) NULL,
    DocTotal numeric(19,6) NULL,
    PriceList nvarchar(16) NULL,
    FreeTag bit NOT NULL DEFAULT 0,
    FactCostTag bit NOT NULL DEFAULT 0,
    JrnlID int NULL,
    JrnlMemo nvarchar(200) NULL,
    Remark nvarchar(500) NULL,
    StockTag bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_T0352200_DocDate ON T0352200 (DocDate);
CREATE INDEX IX_T0352200_Partner ON T0352200 (CustomerID, DocStatus);
CREATE INDEX IX_T0352200_WH ON T0352200 (FTCode, WHCode);
