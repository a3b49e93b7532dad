-- Module tree of the main console: public nodes (UserID NULL) shown to
-- every user and each user's own nodes. Sort is the 1-based position among
-- the siblings a user sees; MCode names the module a node opens (NULL for a
-- folder) and the six module columns are copied from its module row.
CREATE TABLE T0000111 (
    NodeID nvarchar(38) NOT NULL PRIMARY KEY,
    ParentID nvarchar(38) NULL,
    UserID nvarchar(38) NULL,
    NodeDesc nvarchar(64) NOT NULL,
    MCode nvarchar(8) NULL,
    Sort int NOT NULL DEFAULT 0,
    UICommand nvarchar(max) NULL,
    CommandData nvarchar(max) NULL,
    ParaStr nvarchar(max) NULL,
    ObjType int NULL,
    DType nvarchar(10) NULL,
    PackNo nvarchar(50) NULL,
    InnerUse bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_T0000111_ParentSort ON T0000111 (ParentID, Sort);
