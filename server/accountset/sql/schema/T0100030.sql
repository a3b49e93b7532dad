-- Warehouses: one row per site and warehouse code.
CREATE TABLE T0100030 (
    WHID int NOT NULL PRIMARY KEY,
    FTCode nvarchar(20) NOT NULL DEFAULT '',
    WHCode nvarchar(20) NOT NULL,
    WHName nvarchar(50) NULL,
    WHType nvarchar(20) NULL,
    CoCase nvarchar(20) NULL,
    BatchCoCase nvarchar(20) NULL,
    Overissue bit NOT NULL DEFAULT 0,
    Lock bit NOT NULL DEFAULT 0,
    Nettable bit NOT NULL DEFAULT 1,
    Fiduciary bit NOT NULL DEFAULT 0,
    Single bit NOT NULL DEFAULT 0,
    Qad bit NOT NULL DEFAULT 0,
    WhDate datetime NULL,
    Location nvarchar(100) NULL,
    Remark nvarchar(200) NULL,
    PartAcctID int NULL
);
CREATE UNIQUE INDEX UX_T0100030_Code ON T0100030 (FTCode, WHCode);
CREATE INDEX IX_T0100030_WHCode ON T0100030 (WHCode);
