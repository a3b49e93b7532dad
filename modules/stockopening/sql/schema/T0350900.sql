-- 存货期初入库 headers (object type 3509): the stock a warehouse of a plant
-- held when the account set started, one row per document, DocEntry its id
-- (entity class 3509). The stock bill's numbering, state and sign-off
-- fields, the site FTCode and warehouse WHCode, the keeper CustosID, the
-- total DocTotal, the price basis PriceList and UpdInvntry ("N" on a new
-- document); the voucher JrnlID with its memo; StockTag is 1 once the
-- approval has booked the stock in (server/routines/StockIssue, kind 3509).
-- FreeTag and FactCostTag stay false (the stock bill columns the other
-- stock bills share).
CREATE TABLE T0350900 (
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
    SourceName nvarchar(100) NULL,
    DocTotal numeric(19,6) NULL,
    FreeTag bit NOT NULL DEFAULT 0,
    FactCostTag bit NOT NULL DEFAULT 0,
    PriceList nvarchar(16) NULL,
    UpdInvntry nvarchar(1) NULL,
    DocAcctID int NULL,
    JrnlID int NULL,
    JrnlMemo nvarchar(200) NULL,
    Remark nvarchar(500) NULL,
    StockTag bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_T0350900_DocDate ON T0350900 (DocDate);
