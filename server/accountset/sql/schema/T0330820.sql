-- 采购申请 lines (object type 3308), on the trade line set (tag
-- requisition) with the requisition's own columns: one row per line (DocEntry, DocIt),
-- RowID the row's own key in the order's picker. Qty and OpenQty are in the
-- line unit UMCode: OpenQty is what no purchase order has taken yet (every
-- order's approval lowers it by one guarded UPDATE, never below 0), ItStatus
-- "N" nothing ordered, "Y" part, "C" all. The suggested supplier
-- (SupplierID, SuppCode), the confirmed purchase price PurPrice beside the
-- estimated Price, the demand and requisition dates, the use and the
-- item's properties; Target* name the order line that took from it last.
-- The requisition's own: the demand it came from (FromMRP, BaseIt the
-- demand's DemID, DemQty the demand's open quantity then), the sourcing a
-- buyer confirms (SupplierID, PurPrice, PurItTotal, PurDate, POCode,
-- BuyerID: the only columns QX_PURDocRequisitionList writes), the item's
-- class, maker and last purchase price, and the plant's stock figures and
-- lead times (FTFixLead days, FTVarLead days per unit) as the entry read
-- them.
CREATE TABLE T0330820 (
    -- columns: server/accountset/sql/columns/TradeLine.sql requisition
    -- with: Qty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenQty numeric(19,6) NOT NULL DEFAULT 0
    PurPrice numeric(19,6) NULL,
    DemDate datetime NULL,
    PurDate datetime NULL,
    SupplierID int NULL,
    SuppCode nvarchar(30) NULL,
    UseDesc nvarchar(200) NULL,
    SuppName nvarchar(128) NULL,
    DemQty numeric(19,6) NULL,
    FixSupp nvarchar(1) NULL,
    POCode nvarchar(20) NULL,
    BuyerID int NULL,
    ShipDate datetime NULL,
    OpenLock numeric(19,6) NULL,
    PurItTotal numeric(19,6) NULL,
    TreeType nvarchar(1) NULL,
    UpdInvntry nvarchar(1) NULL,
    CodeBars nvarchar(32) NULL,
    FromMRP bit NOT NULL DEFAULT 0,
    BaseDate datetime NULL,
    BaseDocNum int NULL,
    BlockNum nvarchar(100) NULL,
    IsAqcuistn nvarchar(1) NULL,
    AgreeEntry int NULL,
    AgreeIt int NULL,
    AgreeNum nvarchar(32) NULL,
    FreeTxt nvarchar(200) NULL,
    MCCode nvarchar(30) NULL,
    StockMag bit NOT NULL DEFAULT 0,
    LastPurPric numeric(19,6) NULL,
    MftrID int NULL,
    MftrName nvarchar(64) NULL,
    FTUM nvarchar(8) NULL,
    FTCurr numeric(19,6) NULL,
    FTAllocated numeric(19,6) NULL,
    FTInOrder numeric(19,6) NULL,
    FTPlanQty numeric(19,6) NULL,
    FTUsable numeric(19,6) NULL,
    FTMaxTotal numeric(19,6) NULL,
    FTMinTotal numeric(19,6) NULL,
    FTFixLead int NULL,
    FTVarLead int NULL
);
CREATE UNIQUE INDEX UX_T0330820_Line ON T0330820 (DocEntry, DocIt);
CREATE INDEX IX_T0330820_Open ON T0330820 (FTCode, SupplierID, ItStatus);
