-- Attachments: one row per file attached to a document (ObjType, EntryID),
-- a document line (ItemID) or any object named by a GUID (ObjGUID, with
-- EntryID 0). AccessoriesID is the attachment's GUID text and the stem of
-- its stored file name in the server's attachment folder (AccessoriesID,
-- or AccessoriesID "." FileSuffix). IndexNo numbers the attachments of one
-- object 1, 2, 3, ... BeStatus "Y" once the file is stored on the server.
-- Maker* record the upload, Ratifier* the approval (empty: not approved).
CREATE TABLE T0000060 (
    AccessoriesID nvarchar(38) NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 0,
    EntryID int NOT NULL DEFAULT 0,
    ItemID int NOT NULL DEFAULT 0,
    ObjGUID nvarchar(38) NULL,
    IndexNo int NOT NULL DEFAULT 0,
    Caption nvarchar(200) NULL,
    Description nvarchar(500) NULL,
    FileSuffix nvarchar(16) NULL,
    BeStatus nvarchar(1) NOT NULL DEFAULT '0',
    Maker nvarchar(50) NULL,
    MakerID nvarchar(38) NULL,
    MakeDate datetime NULL,
    Ratifier nvarchar(50) NULL,
    RatifierID nvarchar(38) NULL,
    ApproveDate datetime NULL
);
CREATE INDEX IX_T0000060_Object ON T0000060 (ObjType, EntryID, ItemID);
CREATE INDEX IX_T0000060_ObjGUID ON T0000060 (ObjGUID);
