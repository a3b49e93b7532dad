-- Stock of an item per site (plant): one row per item (FTPartID) and site
-- (FTFTCode), kept by the stock documents. FTUM / FTPackUM are the stock and
-- pack units of the figures. The item lists join these rows; an item
-- without a row at a site has no stock there (the lists show 0).
-- FTInDate / FTOutDate are the dates of the last receipt and issue. The
-- site's T0101013 warehouse rows, converted into FTUM, sum to FTCurr.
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
    FTInitDate datetime NULL
);
CREATE UNIQUE INDEX UX_T0101015_Site ON T0101015 (FTPartID, FTFTCode);
CREATE INDEX IX_T0101015_FTFTCode ON T0101015 (FTFTCode);
