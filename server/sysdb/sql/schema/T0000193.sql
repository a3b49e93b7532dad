-- Table list of the backup levels: which account-set tables belong to the
-- initial data (InitTag, rows chosen by InitWhere) and the base data
-- (BaseTag, BaseWhere); an empty condition takes every row.
CREATE TABLE T0000193 (
    TableName nvarchar(60) NOT NULL,
    InitTag bit NOT NULL DEFAULT 0,
    BaseTag bit NOT NULL DEFAULT 0,
    InitWhere nvarchar(max) NULL,
    BaseWhere nvarchar(max) NULL,
    ObjType int NULL,
    DBVer nvarchar(20) NULL,
    CreateDate datetime NULL,
    UpdateDate datetime NULL
);
CREATE UNIQUE INDEX IX_T0000193 ON T0000193 (TableName);
