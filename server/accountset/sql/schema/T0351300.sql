-- Stock receipts from a customer, header (object type 3513, 销售入仓单): one
-- row per bill, DocEntry its id (entity class 3513). The fields of the stock
-- issue to a partner's header, with the customer (CustomerID, CustCode, its name
-- in SourceName) and the reference number PONum. The progress flags ("0"
-- new, "N" nothing done, "Y" part, "C" all) follow the lines' open
-- quantities when later documents take from the receipt: UpdOpening
-- OpenQty, WHOpening OpenWH, ReturnOpening OReturnQty, DlvStatus the
-- delivered part (server/routines/IssueWriteBack). StockTag is 1 once the
-- approving save has booked the lines into stock and written the receipt's
-- own sources back.
CREATE TABLE T0351300 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 3513,
    DocNum nvarchar(40) NULL,
    NumCa int NULL,
    HandWrtten bit NOT NULL DEFAULT 0,
    DocType nvarchar(2) NULL,
    UserDocID int NULL,
    DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',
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
    WHOpening nvarchar(1) NOT NULL DEFAULT '0',
    UpdOpening nvarchar(1) NOT NULL DEFAULT '0',
    ReturnOpening nvarchar(1) NOT NULL DEFAULT '0',
    DlvStatus nvarchar(1) NOT NULL DEFAULT '0',
    DocTotal numeric(19,6) NULL,
    PriceList nvarchar(16) NULL,
    FreeTag bit NOT NULL DEFAULT 0,
    FactCostTag bit NOT NULL DEFAULT 0,
    JrnlID int NULL,
    JrnlMemo nvarchar(200) NULL,
    Remark nvarchar(500) NULL,
    StockTag bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_T0351300_DocDate ON T0351300 (DocDate);
CREATE INDEX IX_T0351300_Partner ON T0351300 (CustomerID, DocStatus);
CREATE INDEX IX_T0351300_WH ON T0351300 (FTCode, WHCode);
