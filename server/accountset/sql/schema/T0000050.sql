-- Object types; DataObject is the provider name of the object's list.
-- SubTag is the one-letter group that decides the object's tab in the rights
-- dialog; RightTag 1 marks an object that takes rights; RightPos holds four
-- "0"/"1" characters, the right values it allows: none, full, read only,
-- draft.
-- PackCalCase, QtyCalCase and UMRateCase are the quantity rules of the
-- type's bill lines (which of quantity, packs and pack rate follows a typed
-- value); NULL or blank means "Q", "U", "Q". AutoAcctTag 1 marks a
-- document type that posts automatically; AcctNumCa is the voucher word of
-- the vouchers it generates. QtyCalTag 1 lists the type in the parameter
-- wizard, where its three quantity rules are set.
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
    SubTag nvarchar(1) NULL,
    RightTag int NOT NULL DEFAULT 0,
    RightPos nvarchar(4) NOT NULL DEFAULT '1111',
    PackCalCase nvarchar(1) NULL,
    QtyCalCase nvarchar(1) NULL,
    UMRateCase nvarchar(1) NULL,
    AutoAcctTag int NOT NULL DEFAULT 0,
    QtyCalTag int NOT NULL DEFAULT 0
);
