-- Manufacturers of items (T0101010.MftrID).
CREATE TABLE T0101003 (
    MftrID int NOT NULL PRIMARY KEY,
    MftrName nvarchar(64) NULL
);
