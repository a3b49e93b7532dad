-- Items. PartStatus "AC" usable, any other value (the disable action writes
-- "CL") disabled. MCID and MCSID are the main and secondary classes
-- (T0101001), MCa the item group. UMCode is the base (stock) unit, CuxUM
-- the pack unit. IsBuy / IsSale mark the items that may be bought or sold.
-- LastDate is the item's latest business date. The purchase and sales data
-- are the companion rows of T0101011 and T0101012 (same PartID).
-- The pickers search PartCode, SWWData, SearchKey and PartEDesc by their
-- beginning and the EAN codes by equality: each is indexed.
-- PlanCost is the planned cost (the default price of stock lines),
-- IsBeginSerial marks items whose serial numbers are kept from the first
-- receipt, UsefulLife and ValidDays the life and the shelf days of a batch,
-- PartDefInfo the item's property note and PartProp1..PartProp20 its
-- free property texts (captions in the set's PartCustom set-up).
-- The record dialog's columns beside them: Alias, the balance item
-- BalancePartID, the costing level CoLevel, the tariff PartTariffID, the
-- tax item code TaxItemCode, WarningDays (days of the shelf-life warning),
-- the limits OutUpperLimit / InUpperLimit and the item's flags (Is...,
-- HasProduct, Rounding, MixBatch, Validity, Freeze). PartDefInfo is a data
-- packet of the input items' defaults (ten rows of XML): no fixed length.
-- Every item has one row in each companion table T0101011 (purchase),
-- T0101012 (sales), T0101016 (planning), T0101017 (engineering) and
-- T010101A (custom), keyed by its PartID.
CREATE TABLE T0101010 (
    PartID int NOT NULL PRIMARY KEY,
    PartCode nvarchar(40) NOT NULL,
    PartDesc nvarchar(200) NULL,
    PartEDesc nvarchar(200) NULL,
    Marque nvarchar(100) NULL,
    MCa int NULL,
    MCID int NULL,
    MCSID int NULL,
    PartStatus nvarchar(2) NOT NULL DEFAULT 'AC',
    UMCase nvarchar(1) NULL,
    UMCode nvarchar(8) NULL,
    CuxUMCase nvarchar(1) NULL,
    CuxUM nvarchar(8) NULL,
    DynamicUM bit NOT NULL DEFAULT 0,
    PackQtyToInt bit NOT NULL DEFAULT 0,
    QtyDecimal int NULL,
    PriceDecimal int NULL,
    PartFTCode nvarchar(20) NULL,
    PartWHCode nvarchar(20) NULL,
    AcctCase nvarchar(1) NULL,
    CoCase nvarchar(20) NULL,
    StandardCost numeric(19,6) NULL,
    ABC nvarchar(1) NULL,
    MftrID int NULL,
    IsBuy bit NOT NULL DEFAULT 1,
    IsSale bit NOT NULL DEFAULT 1,
    StockMag bit NOT NULL DEFAULT 1,
    IsMake bit NOT NULL DEFAULT 0,
    IsExpendable bit NOT NULL DEFAULT 0,
    IsFixedAssets bit NOT NULL DEFAULT 0,
    IsBatch bit NOT NULL DEFAULT 0,
    IsSerialNumber bit NOT NULL DEFAULT 0,
    LotBatch nvarchar(1) NULL,
    SWWData nvarchar(40) NULL,
    SearchKey nvarchar(40) NULL,
    EANCode nvarchar(40) NULL,
    EANCode2 nvarchar(40) NULL,
    EANCode3 nvarchar(40) NULL,
    PartDefCheck nvarchar(10) NULL,
    PlanCost numeric(19,6) NULL,
    IsBeginSerial bit NOT NULL DEFAULT 0,
    UsefulLife int NULL,
    ValidDays int NULL,
    PartDefInfo nvarchar(max) NULL,
    PartProp1 nvarchar(100) NULL,
    PartProp2 nvarchar(100) NULL,
    PartProp3 nvarchar(100) NULL,
    PartProp4 nvarchar(100) NULL,
    PartProp5 nvarchar(100) NULL,
    PartProp6 nvarchar(100) NULL,
    PartProp7 nvarchar(100) NULL,
    PartProp8 nvarchar(100) NULL,
    PartProp9 nvarchar(100) NULL,
    PartProp10 nvarchar(100) NULL,
    PartProp11 nvarchar(100) NULL,
    PartProp12 nvarchar(100) NULL,
    PartProp13 nvarchar(100) NULL,
    PartProp14 nvarchar(100) NULL,
    PartProp15 nvarchar(100) NULL,
    PartProp16 nvarchar(100) NULL,
    PartProp17 nvarchar(100) NULL,
    PartProp18 nvarchar(100) NULL,
    PartProp19 nvarchar(100) NULL,
    PartProp20 nvarchar(100) NULL,
    AccesCount int NOT NULL DEFAULT 0,
    LastDate datetime NULL,
    Remark nvarchar(500) NULL,
    Alias nvarchar(100) NULL,
    BalancePartID int NULL,
    CoLevel nvarchar(1) NULL,
    PartTariffID int NULL,
    TaxItemCode nvarchar(20) NULL,
    AvgCost numeric(19,6) NULL,
    WarningDays int NULL,
    OutUpperLimit numeric(19,6) NULL,
    InUpperLimit numeric(19,6) NULL,
    MixBatch int NULL,
    Rounding bit NOT NULL DEFAULT 0,
    HasProduct bit NOT NULL DEFAULT 0,
    IsMakeSCost bit NOT NULL DEFAULT 0,
    IsPlan bit NOT NULL DEFAULT 0,
    IsPhantom bit NOT NULL DEFAULT 0,
    IsConfigure bit NOT NULL DEFAULT 0,
    IsOption bit NOT NULL DEFAULT 0,
    IsFeature bit NOT NULL DEFAULT 0,
    IsGroup bit NOT NULL DEFAULT 0,
    IsOutInLimit bit NOT NULL DEFAULT 0,
    IsDiveIntoRounding bit NOT NULL DEFAULT 1,
    IsAgricultureTax bit NOT NULL DEFAULT 0,
    IsOutTrackIn bit NOT NULL DEFAULT 0,
    IsAloneLocation bit NOT NULL DEFAULT 0,
    IsBalance bit NOT NULL DEFAULT 0,
    IsHire bit NOT NULL DEFAULT 0,
    IsService bit NOT NULL DEFAULT 0,
    Validity bit NOT NULL DEFAULT 0,
    Freeze bit NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_T0101010_PartCode ON T0101010 (PartCode);
CREATE INDEX IX_T0101010_SWWData ON T0101010 (SWWData);
CREATE INDEX IX_T0101010_SearchKey ON T0101010 (SearchKey);
CREATE INDEX IX_T0101010_PartEDesc ON T0101010 (PartEDesc);
CREATE INDEX IX_T0101010_EANCode ON T0101010 (EANCode);
CREATE INDEX IX_T0101010_EANCode2 ON T0101010 (EANCode2);
CREATE INDEX IX_T0101010_EANCode3 ON T0101010 (EANCode3);
CREATE INDEX IX_T0101010_MCID ON T0101010 (MCID);
CREATE INDEX IX_T0101010_MCSID ON T0101010 (MCSID);
CREATE INDEX IX_T0101010_LastDate ON T0101010 (LastDate, PartCode);
