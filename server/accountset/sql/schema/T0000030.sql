-- Numbering definitions: one per object type and number class. DateType
-- chooses the counter bucket ("Y", "M", "D", "P"; anything else: one for all
-- dates); NumFormat is the number template; NextNum and PreDate follow the
-- latest document numbered. LastNum 0: no limit. NumBit, Valid and SysTag
-- are kept as written (definitions the voucher-word editor makes carry 0,
-- true, true).
CREATE TABLE T0000030 (
    ObjType int NOT NULL,
    NumCa int NOT NULL,
    NumDesc nvarchar(20) NULL,
    SortNo int NOT NULL DEFAULT 0,
    DefItem bit NOT NULL DEFAULT 0,
    DateType nvarchar(1) NULL,
    FristNum int NOT NULL DEFAULT 1,
    LastNum int NOT NULL DEFAULT 0,
    NumFormat nvarchar(100) NULL,
    NextNum int NOT NULL DEFAULT 1,
    PreDate datetime NULL,
    NumBit int NOT NULL DEFAULT 0,
    Valid bit NOT NULL DEFAULT 1,
    SysTag bit NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IX_T0000030_ObjType ON T0000030 (ObjType, NumCa);
