-- Purchase data of an item (one row per item, PurPartID = PartID): the
-- purchase and pack units, prices and the latest purchase, which the
-- purchase documents maintain. PurPricePol turns the price limit
-- PurPricLimit on; PurFactor1..4 are the purchase factors, PurUMQty and
-- PurPackUMQty the base units in one purchase and pack unit, PartPurTaxID
-- the input tax (T0100110). The companion columns are nullable: a row made
-- for an item that had none holds what the item's read showed (NULL).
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
    BuyerID int NULL,
    PurPricePol bit NULL,
    PartPurTaxID int NULL,
    PurFactor1 numeric(19,6) NULL,
    PurFactor2 numeric(19,6) NULL,
    PurFactor3 numeric(19,6) NULL,
    PurFactor4 numeric(19,6) NULL,
    PurUMQty numeric(19,6) NULL,
    PurPackUMQty numeric(19,6) NULL
);
