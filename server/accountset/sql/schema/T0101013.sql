-- Stock of an item per warehouse: one row per item (InvPartID), plant
-- (InvFTCode) and warehouse (InvWHCode), kept by the stock documents. The
-- quantities are in the row's unit InvUM (packs in InvPackUM); a plant's
-- warehouse rows converted into its T0101015 unit sum to the plant's
-- FTCurr. InvAvgValue is the stock value at the average price InvAvgPrice.
-- InvInDate / InvOutDate are the dates of the last receipt and issue,
-- InvLastDate and StockOpeningDate the last movement and the row's creation.
-- The count cycle: InvPeriod units of InvPeriodUM ("D", "W", months),
-- InvPeriodDay the weekday or day of month; the approval of a stock count
-- sets InvCntDate to its date, InvCntint to the days since the previous
-- count and InvNextCntDate by the cycle.
CREATE TABLE T0101013 (
    InvPartID int NOT NULL,
    InvFTCode nvarchar(20) NOT NULL,
    InvWHCode nvarchar(20) NOT NULL,
    InvUM nvarchar(8) NULL,
    InvPackUM nvarchar(8) NULL,
    InvCurr numeric(19,6) NOT NULL DEFAULT 0,
    InvCurrPack numeric(19,6) NOT NULL DEFAULT 0,
    InvConsign numeric(19,6) NOT NULL DEFAULT 0,
    InvConsignPack numeric(19,6) NOT NULL DEFAULT 0,
    InvAssignee numeric(19,6) NOT NULL DEFAULT 0,
    InvAssigneePack numeric(19,6) NOT NULL DEFAULT 0,
    InvAllocated numeric(19,6) NOT NULL DEFAULT 0,
    InvInOrder numeric(19,6) NOT NULL DEFAULT 0,
    InvPlanQty numeric(19,6) NOT NULL DEFAULT 0,
    InvRemain numeric(19,6) NOT NULL DEFAULT 0,
    InvFreeze numeric(19,6) NOT NULL DEFAULT 0,
    InvUseless numeric(19,6) NOT NULL DEFAULT 0,
    InvChecking numeric(19,6) NOT NULL DEFAULT 0,
    InvUsable numeric(19,6) NOT NULL DEFAULT 0,
    InvWaitInto numeric(19,6) NOT NULL DEFAULT 0,
    InvWaitOut numeric(19,6) NOT NULL DEFAULT 0,
    InvTempInto numeric(19,6) NOT NULL DEFAULT 0,
    InvTempOut numeric(19,6) NOT NULL DEFAULT 0,
    InvSafeStock numeric(19,6) NOT NULL DEFAULT 0,
    InvMaxTotal numeric(19,6) NOT NULL DEFAULT 0,
    InvMinTotal numeric(19,6) NOT NULL DEFAULT 0,
    InvAvgValue numeric(19,6) NULL,
    InvAvgPrice numeric(19,6) NULL,
    InvLock bit NOT NULL DEFAULT 0,
    InvWain bit NOT NULL DEFAULT 0,
    Overissue bit NOT NULL DEFAULT 0,
    InvLocation nvarchar(40) NULL,
    InvPeriodUM nvarchar(1) NULL,
    InvPeriod int NULL,
    InvPeriodDay int NULL,
    InvCntDate datetime NULL,
    InvNextCntDate datetime NULL,
    InvInspDate datetime NULL,
    InvInDate datetime NULL,
    InvOutDate datetime NULL,
    InvLastDate datetime NULL,
    StockOpeningDate datetime NULL,
    InvCntint int NULL
);
CREATE UNIQUE INDEX UX_T0101013_Warehouse ON T0101013 (InvPartID, InvFTCode, InvWHCode);
CREATE INDEX IX_T0101013_WH ON T0101013 (InvFTCode, InvWHCode);
