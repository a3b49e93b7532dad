-- Access conditions: per user filter set (UserDocID) and object type the
-- condition AcceWhere that narrows the object's providers at log-in.
-- AcceIF keeps the builder's condition rows, AcceDesc their description.
CREATE TABLE T0010031 (
    UserDocID int NOT NULL,
    ObjType int NOT NULL,
    AcceIF nvarchar(1024) NULL,
    AcceWhere nvarchar(max) NULL,
    AcceDesc nvarchar(max) NULL
);
CREATE INDEX IX_T0010031 ON T0010031 (UserDocID, ObjType);
