-- Purchase receipt headers (object types 3302 and 3312). OpenDlvBalance is
-- the value received but not yet invoiced; UpdOpening tells how far the
-- receipt is invoiced ("0"/"N" not yet, "Y" partly, "C" completely) and
-- WHOpening how far it is put into stock. The purchase documents keep both.
-- StockTag marks the approval's stock movement as done (set once by the
-- approving save, server/routines/StockIssue).
CREATE TABLE T0330200 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 3302,
    DocNum nvarchar(30) NULL,
    DocType nvarchar(10) NULL,
    DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',
    StatusDesc nvarchar(20) NULL,
    DocDate datetime NULL,
    DocDueDate datetime NULL,
    PeriodID int NULL,
    SupplierID int NOT NULL,
    DocSuppName nvarchar(100) NULL,
    FTCode nvarchar(20) NULL,
    WHCode nvarchar(20) NULL,
    DocCur nvarchar(10) NULL,
    DocRate numeric(19,8) NULL,
    DocTotal numeric(19,6) NULL,
    DocTotalFC numeric(19,6) NULL,
    OpenDlvBalance numeric(19,6) NULL,
    UpdOpening nvarchar(1) NOT NULL DEFAULT '0',
    WHOpening nvarchar(1) NOT NULL DEFAULT '0',
    OutOpening nvarchar(1) NOT NULL DEFAULT '0',
    ImmStocks bit NOT NULL DEFAULT 0,
    StockTag bit NOT NULL DEFAULT 0,
    POCode nvarchar(20) NULL,
    BuyerID int NULL,
    JrnlID int NULL,
    Printed bit NOT NULL DEFAULT 0,
    MakerID nvarchar(38) NULL,
    Remark nvarchar(400) NULL,
    -- Posting: the currency's decimals, the voucher memo, project and
    -- department of the voucher lines.
    DeciDigit int NULL,
    JrnlMemo nvarchar(200) NULL,
    Project nvarchar(30) NULL,
    DeptID int NULL
);
CREATE INDEX IX_T0330200_SupplierID ON T0330200 (SupplierID, DocStatus);
