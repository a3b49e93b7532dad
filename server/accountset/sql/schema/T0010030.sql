-- Voucher access definitions: named sets of row conditions (T0010031, one
-- per definition and object type) that users point to (T0010010.UserDocID,
-- UserDocID2). Definition 1 is built in, holds no condition and is never
-- changed. New numbers come from the entity class "UserDocID".
CREATE TABLE T0010030 (
    UserDocID int NOT NULL PRIMARY KEY,
    UDDesc nvarchar(50) NOT NULL,
    Remark nvarchar(200) NULL,
    UDLCode nvarchar(30) NULL
);
