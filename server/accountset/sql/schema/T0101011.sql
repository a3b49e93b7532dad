-- Purchase data of an item (one row per item, PurPartID = PartID): the
-- purchase and pack units, prices and the latest purchase, which the
-- purchase documents maintain.
CREATE TABLE T0101011 (
    PurPartID int NOT NULL PRIMARY KEY,
    PurUM nvarchar(8) NULL,
    PurPackUM nvarchar(8) NULL,
    PurBasePrice numeric(19,6) NULL,
    PurPricLimit numeric(19,6) NULL,
    LastPurPric numeric(19,6) NULL,
    LowPurPric numeric(19,6) NULL,
    LastPurDate datetime NULL,
    GeneSuppID int NULL,
    POCode nvarchar(20) NULL,
    BuyerID int NULL
);
