-- 采购贷项账单 headers (object type 3307) as far as the stock issues read and
-- write them: one row per document, DocEntry its id. DocSuppName is the
-- partner's name. The progress flags ("0" new, "N" nothing done, "Y" part,
-- "C" all) follow the lines' open quantities: WHOpening OpenWH (still to
-- leave the warehouse), UpdOpening OpenQty, ReturnOpening OReturnQty and,
-- of orders, DlvStatus the delivered part; the stock issues' approvals
-- write them (server/routines/IssueWriteBack).
CREATE TABLE T0330700 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 3307,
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
    DlvStatus nvarchar(1) NOT NULL DEFAULT '0'
);
CREATE INDEX IX_T0330700_Partner ON T0330700 (SupplierID, DocStatus);
CREATE INDEX IX_T0330700_DocDate ON T0330700 (DocDate);
