-- Internal serial number counters, one per item: the next internal number
-- is SeriStr followed by SeriNo padded with "0" to SeriLength digits ("A",
-- 1, 8 for an item that has none yet).
CREATE TABLE T0101077 (
    PartID int NOT NULL PRIMARY KEY,
    SeriStr nvarchar(10) NULL,
    SeriNo int NOT NULL DEFAULT 1,
    SeriLength int NOT NULL DEFAULT 8
);
