-- Unit conversions: Mole units of UMCode equal Denom units of BaseUM;
-- Gene = Denom / Mole. Rows of an item (PartID) read against its base
-- unit; standard rows (PartID NULL) against the standard unit of their
-- dimension. The item index holds every column a conversion reads, so an
-- item's rows are read from the index alone (no row look-up per unit).
CREATE TABLE T0100046 (
    ALTID int NOT NULL PRIMARY KEY,
    PartID int NULL,
    UMCode nvarchar(8) NOT NULL,
    UMName nvarchar(16) NULL,
    UMCase nvarchar(1) NULL,
    Mole int NOT NULL DEFAULT 1,
    Denom int NOT NULL DEFAULT 1,
    BaseUM nvarchar(8) NULL,
    BaCase nvarchar(1) NULL,
    Gene float NULL,
    FixTag nvarchar(1) NULL,
    UseTag nvarchar(1) NULL,
    Active bit NOT NULL DEFAULT 1,
    Remark nvarchar(64) NULL
);
CREATE INDEX IX_T0100046_PartID ON T0100046 (PartID, UMCode, ALTID, UMCase, BaseUM, Mole, Denom, Gene);
CREATE INDEX IX_T0100046_UMCase ON T0100046 (UMCase, UMCode);
