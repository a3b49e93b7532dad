-- Provider definitions; the provider's name is SysTag + '_' + SqlTag.
-- RightTypes: the object types whose rights govern the provider ("3303,3307",
-- or "column:ObjType" when each row carries its own); RightRead "guarded"
-- (reads need a level on them) or "open"; ReadTables: permanent tables that
-- batches may read under those types; BillRole "header" (the provider writes
-- the headers of bills of its types) or "lines:<header table>" (their lines);
-- WriteTables: permanent tables that batches declaring them may write under
-- those types.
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
    Remark nvarchar(255) NULL,
    RightTypes nvarchar(255) NULL,
    RightRead nvarchar(10) NULL,
    ReadTables nvarchar(max) NULL,
    BillRole nvarchar(80) NULL,
    WriteTables nvarchar(max) NULL
);
CREATE UNIQUE INDEX IX_T0000120 ON T0000120 (SysTag, SqlTag);
