-- Stock transfers, header (object type 3503, "存货调拨单"): one row per bill,
-- DocEntry its id (entity class 3503). The bill's numbering, state and sign-off
-- fields, the site FTCode and warehouse WHCode, the keeper CustosID, the
-- department DeptID shown as SourceName, the total DocTotal and the voucher
-- JrnlID with its memo; StockTag is 1 once the approval has moved the stock.
-- The stock leaves the site FTCode / warehouse WHCode for ToFTCode /
-- ToWHCode; MFtTag marks a transfer whose approval posts a voucher (the
-- approving save sets it from the lines: some line's ToFTCode differs from
-- FTCode). ImmStocks: the approval moves the stock (else nothing moves and
-- the lines' OpenQty / OpenStocks stay open); UpdInvntry / UpdOpening are
-- one-character progress flags ("0" on a new transfer).
CREATE TABLE T0350300 (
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
    ToFTCode nvarchar(20) NULL,
    ToWHCode nvarchar(20) NULL,
    MFtTag bit NOT NULL DEFAULT 0,
    PriceList nvarchar(16) NULL,
    UpdInvntry nvarchar(1) NULL,
    UpdOpening nvarchar(1) NULL,
    ImmStocks bit NOT NULL DEFAULT 1,
    JrnlID int NULL,
    JrnlMemo nvarchar(200) NULL,
    Remark nvarchar(500) NULL,
    StockTag bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_T0350300_DocDate ON T0350300 (DocDate);
