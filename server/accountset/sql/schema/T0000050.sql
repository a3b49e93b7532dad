-- Object types; DataObject is the provider name of the object's list.
-- PackCalCase, QtyCalCase and UMRateCase are the quantity rules of the
-- type's bill lines (which of quantity, packs and pack rate follows a typed
-- value); NULL or blank means "Q", "U", "Q".
CREATE TABLE T0000050 (
    ObjType int NOT NULL PRIMARY KEY,
    ObjCode nvarchar(20) NULL,
    ObjName nvarchar(100) NULL,
    ObjDesc nvarchar(200) NULL,
    DataObject nvarchar(60) NULL,
    DocTag int NOT NULL DEFAULT 0,
    IndexNo int NOT NULL DEFAULT 0,
    InTag int NOT NULL DEFAULT 0,
    AcctNumCa int NULL,
    PackCalCase nvarchar(1) NULL,
    QtyCalCase nvarchar(1) NULL,
    UMRateCase nvarchar(1) NULL
);
