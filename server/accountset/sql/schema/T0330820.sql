-- 采购申请 lines (object type 3308): one row per line (DocEntry, DocIt),
-- RowID the row's own key in the order's picker. Qty and OpenQty are in the
-- line unit UMCode: OpenQty is what no purchase order has taken yet (every
-- order's approval lowers it by one guarded UPDATE, never below 0), ItStatus
-- "N" nothing ordered, "Y" part, "C" all. The suggested supplier
-- (SupplierID, SuppCode), the confirmed purchase price PurPrice beside the
-- estimated Price, the demand and requisition dates, the use and the
-- item's properties; Target* name the order line that took from it last.
CREATE TABLE T0330820 (
    RowID int IDENTITY(1,1) PRIMARY KEY,
    DocEntry int NOT NULL,
    DocIt int NOT NULL,
    ItNum int NULL,
    ItStatus nvarchar(1) NULL,
    PartID int NULL,
    PartCode nvarchar(40) NULL,
    ItDesc nvarchar(200) NULL,
    MCName nvarchar(100) NULL,
    FTCode nvarchar(20) NULL,
    UMCode nvarchar(8) NULL,
    UMName nvarchar(30) NULL,
    Qty numeric(19,6) NOT NULL DEFAULT 0,
    OpenQty numeric(19,6) NOT NULL DEFAULT 0,
    PurPrice numeric(19,6) NULL,
    Price numeric(19,6) NULL,
    DemDate datetime NULL,
    PurDate datetime NULL,
    SupplierID int NULL,
    SuppCode nvarchar(30) NULL,
    UseDesc nvarchar(200) NULL,
    DefProp0 nvarchar(60) NULL,
    DefProp1 nvarchar(60) NULL,
    DefProp2 nvarchar(60) NULL,
    DefProp3 nvarchar(60) NULL,
    DefProp4 nvarchar(60) NULL,
    DefProp5 nvarchar(60) NULL,
    DefProp6 nvarchar(60) NULL,
    DefProp7 nvarchar(60) NULL,
    DefProp8 nvarchar(60) NULL,
    DefProp9 nvarchar(60) NULL,
    TargetType int NULL,
    TargetEntry int NULL,
    TargetIt int NULL,
    TargetRef nvarchar(40) NULL
);
CREATE UNIQUE INDEX UX_T0330820_Line ON T0330820 (DocEntry, DocIt);
CREATE INDEX IX_T0330820_Open ON T0330820 (FTCode, SupplierID, ItStatus);
