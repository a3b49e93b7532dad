-- Account-set options, one row (DefID 1): the base currency, the precisions
-- and masks, the current general-ledger period (GLNowPeriodID, 0 when the
-- client is to choose by the server's date), the item captions (empty
-- means the client's defaults), the item custom-column counts and their
-- captions packet (PartCustom), the posting switches and the six option
-- packets (XML data packet texts; empty until the set is configured).
-- InitialAudit marks a started set; GLStartPeriodID and
-- CashierStartPeriodID are the general-ledger and cashier start periods
-- (0: not set; cashier 0: the cashier system is not enabled).
-- PartFactorCalCase ("J" factors added, "C" multiplied) and
-- PartFactorCalValus ("Q" the factors give the quantity, "P" packs) rule
-- the factor columns of bill lines; PriceFor the default line price of
-- stock bills ("1" none, "2" the plant's average price, else the planned
-- cost); RatifierLimit: the approver must not be the maker. CurrName is
-- the base currency's name (the start of the set needs SysCur and CurrName).
-- The parameter wizard's fields: the company (UseOrg, FinInfo1 bank
-- account, FinInfo2 tax number, AddressID its T0100095 row), the chart
-- template's code (AcctTempDesc), the period layout (StartYear, YearPeriods),
-- the start and current periods of the general ledger, the cashier and the
-- business modules with the names shown for them (GLStartPeriodName,
-- GLNowPeriodName, CSPeriodName, CCPeriodName, KBPeriodName, KCPeriodName;
-- 0: not set), ReDocnum, and TagInfo (one "0"/"1" per input property: its
-- values carry a processing fee). BackupDate (yyyy-MM-dd) is the first day
-- of the general-ledger start period, from which the year-end close asks
-- for a backup.
CREATE TABLE T0100000 (
    DefID int NOT NULL PRIMARY KEY,
    SysCur nvarchar(10) NULL,
    Quantities int NOT NULL DEFAULT 0,
    QuantitiesFormat nvarchar(50) NULL,
    Rates int NOT NULL DEFAULT 0,
    RatesFormat nvarchar(50) NULL,
    Percentv int NOT NULL DEFAULT 0,
    PercentFormat nvarchar(50) NULL,
    BackupDate nvarchar(10) NULL,
    GLNowPeriodID int NOT NULL DEFAULT 0,
    CaptionPartCode nvarchar(20) NULL,
    CaptionPartDesc nvarchar(20) NULL,
    CaptionPartName nvarchar(20) NULL,
    PartCustom nvarchar(max) NULL,
    PartPropCount int NOT NULL DEFAULT 0,
    PartFactorCount int NOT NULL DEFAULT 0,
    PartFixcolCount int NOT NULL DEFAULT 0,
    IncludeAcctCode bit NOT NULL DEFAULT 0,
    CostCalCase nvarchar(1) NULL,
    StopAutoPost bit NOT NULL DEFAULT 0,
    ComOption nvarchar(max) NULL,
    FinOption nvarchar(max) NULL,
    PurOption nvarchar(max) NULL,
    SalOption nvarchar(max) NULL,
    InvOption nvarchar(max) NULL,
    MftOption nvarchar(max) NULL,
    InitialAudit bit NOT NULL DEFAULT 0,
    GLStartPeriodID int NOT NULL DEFAULT 0,
    CashierStartPeriodID int NOT NULL DEFAULT 0,
    PartFactorCalCase nvarchar(1) NULL DEFAULT 'J',
    PartFactorCalValus nvarchar(1) NULL DEFAULT 'Q',
    PriceFor nvarchar(1) NULL DEFAULT '0',
    RatifierLimit bit NOT NULL DEFAULT 0,
    CurrName nvarchar(50) NULL,
    UseOrg nvarchar(200) NULL,
    FinInfo1 nvarchar(100) NULL,
    FinInfo2 nvarchar(100) NULL,
    AddressID int NULL,
    AcctTempDesc nvarchar(50) NULL,
    StartYear int NOT NULL DEFAULT 0,
    YearPeriods int NOT NULL DEFAULT 0,
    GLStartPeriodName nvarchar(50) NULL,
    GLNowPeriodName nvarchar(50) NULL,
    CashierNowPeriodID int NULL DEFAULT 0,
    CSPeriodName nvarchar(50) NULL,
    CCPeriodName nvarchar(50) NULL,
    InvStartPeriodID int NOT NULL DEFAULT 0,
    InvNowPeriodID int NOT NULL DEFAULT 0,
    KBPeriodName nvarchar(50) NULL,
    KCPeriodName nvarchar(50) NULL,
    ReDocnum bit NOT NULL DEFAULT 1,
    TagInfo nvarchar(10) NULL
);
