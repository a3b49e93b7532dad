-- Engineering data of an item (one row per item, EngPartID = PartID): the
-- drawing, version, dimensions (one length unit PartLwhUM), volume
-- (PartVolUM) and weights (one weight unit PartNetWUM). Columns are
-- nullable, as in the other companion tables.
CREATE TABLE T0101017 (
    EngPartID int NOT NULL PRIMARY KEY,
    DrawNo nvarchar(40) NULL,
    DrwgLoc nvarchar(100) NULL,
    DrwgSize nvarchar(20) NULL,
    VerNo nvarchar(20) NULL,
    PartLength numeric(19,6) NULL,
    PartWidth numeric(19,6) NULL,
    PartHeight numeric(19,6) NULL,
    PartLwhUM nvarchar(8) NULL,
    PartVolume numeric(19,6) NULL,
    PartVolUM nvarchar(8) NULL,
    PartWeight numeric(19,6) NULL,
    PartNetWeight numeric(19,6) NULL,
    PartNetWUM nvarchar(8) NULL
);
