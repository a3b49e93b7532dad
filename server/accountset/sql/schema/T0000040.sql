-- Entity classes: the next id of a class (EntryID), or, with AutoTag, the
-- greatest id of the column FieldName of the table EntryName plus 1; there
-- EntryID keeps the next id not yet handed out.
CREATE TABLE T0000040 (
    SysTag nvarchar(10) NOT NULL,
    EntryTag nvarchar(50) NOT NULL,
    EntryName nvarchar(50) NULL,
    FieldName nvarchar(50) NULL,
    AutoTag bit NOT NULL DEFAULT 0,
    EntryID int NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IX_T0000040 ON T0000040 (SysTag, EntryTag);
