-- Stock of an item per site (plant): one row per item (FTPartID) and site
-- (FTFTCode), kept by the stock documents. FTUM / FTPackUM are the stock and
-- pack units of the figures. The item lists join these rows; an item
-- without a row at a site has no stock there (the lists show 0).
-- FTInDate / FTOutDate are the dates of the last receipt and issue. The
-- site's T0101013 warehouse rows, converted into FTUM, sum to FTCurr.
-- The item record keeps the settings (default warehouse, units, limits,
-- supply, posting basis, backflush, planning values); FTLastDate and
-- FTInitDate are the last movement and the row's creation.
CREATE TABLE T0101015 (
    FTPartID int NOT NULL,
    FTFTCode nvarchar(20) NOT NULL,
    FTWHCode nvarchar(20) NULL,
    FromCase nvarchar(1) NULL,
    FTUM nvarchar(8) NULL,
    FTPackUM nvarchar(8) NULL,
    FTCurr numeric(19,6) NOT NULL DEFAULT 0,
    FTCurrPack numeric(19,6) NOT NULL DEFAULT 0,
    FTAllocated numeric(19,6) NOT NULL DEFAULT 0,
    FTInOrder numeric(19,6) NOT NULL DEFAULT 0,
    FTPlanQty numeric(19,6) NOT NULL DEFAULT 0,
    FTRemain numeric(19,6) NOT NULL DEFAULT 0,
    FTUsable numeric(19,6) NOT NULL DEFAULT 0,
    FTFreeze numeric(19,6) NOT NULL DEFAULT 0,
    FTUseless numeric(19,6) NOT NULL DEFAULT 0,
    FTChecking numeric(19,6) NOT NULL DEFAULT 0,
    FTWaitToInv numeric(19,6) NULL,
    FTSafeStock numeric(19,6) NOT NULL DEFAULT 0,
    FTMaxTotal numeric(19,6) NOT NULL DEFAULT 0,
    FTMinTotal numeric(19,6) NOT NULL DEFAULT 0,
    FTAvgValue numeric(19,6) NULL,
    FTAvgPrice numeric(19,6) NULL,
    FTInDate datetime NULL,
    FTOutDate datetime NULL,
    FTLastDate datetime NULL,
    FTInitDate datetime NULL,
    FTAcctCase nvarchar(1) NULL,
    FromFTCode nvarchar(20) NULL,
    FTConsign numeric(19,6) NOT NULL DEFAULT 0,
    FTConsignPack numeric(19,6) NOT NULL DEFAULT 0,
    FTAssignee numeric(19,6) NOT NULL DEFAULT 0,
    FTAssigneePack numeric(19,6) NOT NULL DEFAULT 0,
    FTBackout bit NOT NULL DEFAULT 0,
    FTBackoutWH nvarchar(20) NULL,
    FTYieldPct numeric(19,6) NOT NULL DEFAULT 100,
    FTDayWastage numeric(19,6) NULL,
    FTPrincipalID int NULL,
    FTScrapPct numeric(19,6) NOT NULL DEFAULT 0,
    FTVelocity numeric(19,6) NOT NULL DEFAULT 0,
    FTSafeTime int NOT NULL DEFAULT 0,
    FTFixLead int NOT NULL DEFAULT 7,
    FTVarLead numeric(19,6) NOT NULL DEFAULT 0,
    FTVarBatch numeric(19,6) NOT NULL DEFAULT 0,
    FTMaxBatch numeric(19,6) NOT NULL DEFAULT 0,
    FTOrdPer nvarchar(1) NOT NULL DEFAULT 'M',
    FTROP numeric(19,6) NOT NULL DEFAULT 1,
    FTOrdEco numeric(19,6) NOT NULL DEFAULT 1,
    FTOrdFix numeric(19,6) NOT NULL DEFAULT 1
);
CREATE UNIQUE INDEX UX_T0101015_Site ON T0101015 (FTPartID, FTFTCode);
-- A site's rows newest first (the site stock list): read in index order,
-- the first rows of a long site come without sorting all of them.
CREATE INDEX IX_T0101015_FTFTCode ON T0101015 (FTFTCode, FTLastDate);
