-- Provider definitions; the provider's name is SysTag + '_' + SqlTag.
CREATE TABLE T0000120 (
    SysTag nvarchar(10) NOT NULL,
    SqlTag nvarchar(60) NOT NULL,
    GroupTag1 nvarchar(60) NULL,
    StoredProc bit NOT NULL DEFAULT 0,
    StoredProcName nvarchar(100) NULL,
    SqlSelect nvarchar(max) NULL,
    InitTag bit NOT NULL DEFAULT 0,
    DocTag nvarchar(50) NULL,
    EventNo int NULL,
    FixWhere nvarchar(max) NULL,
    DefWhere nvarchar(max) NULL,
    RightWhere nvarchar(max) NULL,
    OrderBy nvarchar(255) NULL,
    GroupTag2 nvarchar(60) NULL,
    GroupTag3 nvarchar(60) NULL,
    DocSort nvarchar(50) NULL,
    FieldsTag nvarchar(255) NULL,
    SqlVer nvarchar(20) NULL,
    Remark nvarchar(255) NULL
);
CREATE UNIQUE INDEX IX_T0000120 ON T0000120 (SysTag, SqlTag);
