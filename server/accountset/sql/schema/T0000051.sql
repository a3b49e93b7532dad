-- Document types of an object type: DocType the two-digit code, DocDesc its
-- name; DocTypeFor chooses the stock account of the item's account set and
-- DocTypeAcctID is the posting account of the type.
CREATE TABLE T0000051 (
    ObjType int NOT NULL,
    DocType nvarchar(3) NOT NULL,
    DocDesc nvarchar(50) NULL,
    DocTypeFor int NULL,
    DocTypeAcctID int NULL,
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX IX_T0000051 ON T0000051 (ObjType, DocType);
