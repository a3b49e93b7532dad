-- Object types; DataObject is the provider name of the object's list.
CREATE TABLE T0000050 (
    ObjType int NOT NULL PRIMARY KEY,
    ObjCode nvarchar(20) NULL,
    ObjName nvarchar(100) NULL,
    ObjDesc nvarchar(200) NULL,
    DataObject nvarchar(60) NULL,
    DocTag int NOT NULL DEFAULT 0,
    IndexNo int NOT NULL DEFAULT 0,
    InTag int NOT NULL DEFAULT 0,
    AcctNumCa int NULL
);
