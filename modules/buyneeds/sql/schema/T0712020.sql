-- Material-plan demand (需求): one row per demand of an item at a plant,
-- DemID its id. FTCode is the demanding plant, SFTCode the plant that
-- supplies it; ToCase says how the demand is met ("P" by purchasing, "M"
-- by a transfer between plants); DemQty is the quantity demanded by
-- DemDate, OpenQty what no requisition or transfer took yet, PlanBegin the
-- planned start of the purchase. ItStatus "N" untouched, "Y" partly taken,
-- "C" nothing left open, "A" cancelled ("0" not yet released). The
-- approving save of a requisition lowers OpenQty of the demand each line
-- names (BaseIt, FromMRP) by one guarded UPDATE, never below 0. Rows come
-- with the account set's data: no planning run here fills the table.
CREATE TABLE T0712020 (
    DemID int NOT NULL PRIMARY KEY,
    PartID int NOT NULL,
    PartCode nvarchar(40) NULL,
    ItDesc nvarchar(200) NULL,
    MCCode nvarchar(30) NULL,
    MCName nvarchar(100) NULL,
    UMCode nvarchar(8) NULL,
    UMName nvarchar(30) NULL,
    FTCode nvarchar(20) NULL,
    SFTCode nvarchar(20) NULL,
    ToCase nvarchar(1) NULL,
    ItStatus nvarchar(1) NOT NULL DEFAULT 'N',
    DemQty numeric(19,6) NOT NULL DEFAULT 0,
    OpenQty numeric(19,6) NOT NULL DEFAULT 0,
    DemDate datetime NULL,
    PlanBegin datetime NULL,
    FreeTxt nvarchar(200) NULL
);
CREATE INDEX IX_T0712020_Plant ON T0712020 (FTCode, ToCase, DemDate, PartCode);
CREATE INDEX IX_T0712020_Supply ON T0712020 (SFTCode, ToCase, DemDate);
