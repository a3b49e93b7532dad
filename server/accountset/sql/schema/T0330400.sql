-- 采购退货 headers (object type 3304) as far as the stock issues and the
-- posting read and write them: one row per document, DocEntry its id. DocSuppName is the
-- partner's name. The progress flags ("0" new, "N" nothing done, "Y" part,
-- "C" all) follow the lines' open quantities: WHOpening OpenWH (still to
-- leave the warehouse), UpdOpening OpenQty, ReturnOpening OReturnQty and,
-- of orders, DlvStatus the delivered part; the stock issues' approvals
-- write them (server/routines/IssueWriteBack).
CREATE TABLE T0330400 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 3304,
    DocNum nvarchar(40) NULL,
    DocDate datetime NULL,
    DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',
    StatusDesc nvarchar(30) NULL,
    Printed bit NOT NULL DEFAULT 0,
    SupplierID int NULL,
    SuppCode nvarchar(30) NULL,
    DocSuppName nvarchar(100) NULL,
    FTCode nvarchar(20) NULL,
    WHCode nvarchar(20) NULL,
    PONum nvarchar(40) NULL,
    Remark nvarchar(500) NULL,
    WHOpening nvarchar(1) NOT NULL DEFAULT '0',
    UpdOpening nvarchar(1) NOT NULL DEFAULT '0',
    ReturnOpening nvarchar(1) NOT NULL DEFAULT '0',
    DlvStatus nvarchar(1) NOT NULL DEFAULT '0',
    -- Posting: currency, total, the buyer, the voucher memo and JrnlID.
    MakerID nvarchar(38) NULL,
    DocCur nvarchar(10) NULL,
    DocRate numeric(19,6) NULL,
    DeciDigit int NULL,
    DocTotal numeric(19,6) NULL,
    BuyerID int NULL,
    DeptID int NULL,
    POCode nvarchar(10) NULL,
    JrnlID int NULL,
    JrnlMemo nvarchar(200) NULL,
    Project nvarchar(30) NULL
);
CREATE INDEX IX_T0330400_Partner ON T0330400 (SupplierID, DocStatus);
CREATE INDEX IX_T0330400_DocDate ON T0330400 (DocDate);
