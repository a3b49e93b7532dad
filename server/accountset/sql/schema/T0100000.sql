-- Account-set options (row DefID 1).
CREATE TABLE T0100000 (
    DefID int NOT NULL PRIMARY KEY,
    SysCur nvarchar(10) NULL,
    Quantities int NOT NULL DEFAULT 0,
    QuantitiesFormat nvarchar(50) NULL,
    Rates int NOT NULL DEFAULT 0,
    RatesFormat nvarchar(50) NULL,
    Percentv int NOT NULL DEFAULT 0,
    PercentFormat nvarchar(50) NULL,
    BackupDate nvarchar(10) NULL
);
