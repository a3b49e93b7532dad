-- Rights of the user groups: one row per group and object type whose right
-- is not "none". RightValue 1 full, 3 draft only, 2 read only; RightVDesc
-- its text; ObjName and IndexNo copied from the object's definition for
-- the rights lists.
CREATE TABLE T0010021 (
    UserGroup int NOT NULL,
    ObjType int NOT NULL,
    ObjName nvarchar(100) NULL,
    RightValue int NOT NULL DEFAULT 0,
    RightVDesc nvarchar(20) NULL,
    IndexNo int NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX PK_T0010021 ON T0010021 (UserGroup, ObjType);
