-- Sales data of an item (one row per item, SalPartID = PartID): the sales
-- and pack units, prices and the latest sale, which the sales documents
-- maintain.
CREATE TABLE T0101012 (
    SalPartID int NOT NULL PRIMARY KEY,
    SalUM nvarchar(8) NULL,
    SalPackUM nvarchar(8) NULL,
    SalBasePrice numeric(19,6) NULL,
    SalPricLimit numeric(19,6) NULL,
    LastSalPric numeric(19,6) NULL,
    LastSalDate datetime NULL,
    -- Price control (the minimum price SalPricLimit applies), the gross
    -- purchase price of sales and the item's sales tax (T0100110).
    SalPricePol bit NOT NULL DEFAULT 0,
    SalGrossBuyPr numeric(19,6) NULL,
    PartSalTaxID int NULL,
    -- Sales factors, the base units in one sales and pack unit and the
    -- added rate.
    SalFactor1 numeric(19,6) NULL,
    SalFactor2 numeric(19,6) NULL,
    SalFactor3 numeric(19,6) NULL,
    SalFactor4 numeric(19,6) NULL,
    SalUMQty numeric(19,6) NULL,
    SalPackUMQty numeric(19,6) NULL,
    SalAddendRate numeric(19,6) NULL
);
