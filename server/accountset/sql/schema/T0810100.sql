-- 销售订单 headers (object type 8101) as far as the stock issues read and
-- write them: one row per document, DocEntry its id. DocCustName is the
-- partner's name. The progress flags ("0" new, "N" nothing done, "Y" part,
-- "C" all) follow the lines' open quantities: WHOpening OpenWH (still to
-- leave the warehouse), UpdOpening OpenQty, ReturnOpening OReturnQty and,
-- of orders, DlvStatus the delivered part; the stock issues' approvals
-- write them (server/routines/IssueWriteBack). DocAcctID is the account a
-- sales receipt or settlement booked the order's advance on (written by the
-- posting in its transaction); JrnlID the voucher of the receipt that
-- settled it first.
CREATE TABLE T0810100 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 8101,
    DocNum nvarchar(40) NULL,
    DocDate datetime NULL,
    DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',
    StatusDesc nvarchar(30) NULL,
    Printed bit NOT NULL DEFAULT 0,
    CustomerID int NULL,
    CustCode nvarchar(30) NULL,
    DocCustName nvarchar(100) NULL,
    FTCode nvarchar(20) NULL,
    WHCode nvarchar(20) NULL,
    PONum nvarchar(40) NULL,
    Remark nvarchar(500) NULL,
    WHOpening nvarchar(1) NOT NULL DEFAULT '0',
    UpdOpening nvarchar(1) NOT NULL DEFAULT '0',
    ReturnOpening nvarchar(1) NOT NULL DEFAULT '0',
    DlvStatus nvarchar(1) NOT NULL DEFAULT '0',
    DocAcctID int NULL,
    JrnlID int NULL,
    -- Sales prices (the recent-price dialog): the document currency.
    DocCur nvarchar(10) NULL
);
CREATE INDEX IX_T0810100_Partner ON T0810100 (CustomerID, DocStatus);
CREATE INDEX IX_T0810100_DocDate ON T0810100 (DocDate);
