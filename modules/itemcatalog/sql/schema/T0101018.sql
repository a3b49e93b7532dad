-- The design picture of an item (one row per item, ItNo 1): the picture's
-- bytes as the user loaded them (PNG, JPEG, BMP or any format the client
-- reads) and its description.
CREATE TABLE T0101018 (
    PartID int NOT NULL,
    ItNo int NOT NULL DEFAULT 1,
    DrwgImage varbinary(max) NULL,
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX IX_T0101018 ON T0101018 (PartID, ItNo);
