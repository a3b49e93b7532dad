-- Account-set list.
CREATE TABLE T0000140 (
    DBCode nvarchar(20) NOT NULL,
    DBName nvarchar(100) NOT NULL PRIMARY KEY,
    DBDesc nvarchar(100) NOT NULL,
    ServerName nvarchar(100) NULL,
    NaativeClient bit NOT NULL DEFAULT 0,
    DBType nvarchar(10) NOT NULL,
    SysLogin bit NOT NULL DEFAULT 0,
    DBUser nvarchar(100) NULL,
    DBPassword nvarchar(255) NULL,
    Valid bit NOT NULL DEFAULT 1,
    CreateData datetime NULL,
    Creater nvarchar(50) NULL,
    DBVer nvarchar(20) NULL
);
CREATE INDEX IX_T0000140_DBCode ON T0000140 (DBCode, DBName);
