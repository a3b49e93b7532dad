-- Property values: PropType 1 the values of the item's custom columns, 0
-- those of the input items of document lines; PropID the column or item
-- number from 0; PartID 0 a value offered for every item, else the item's
-- own. PropValue is what an item or line stores; PropAddPrice an extra
-- unit price.
CREATE TABLE T0101020 (
    PropIndex int NOT NULL PRIMARY KEY,
    PropType int NOT NULL DEFAULT 0,
    PropID int NOT NULL DEFAULT 0,
    PartID int NOT NULL DEFAULT 0,
    PropCode nvarchar(40) NULL,
    PropValue nvarchar(100) NULL,
    PropAddPrice numeric(19,6) NULL,
    PropRemark nvarchar(200) NULL
);
CREATE INDEX IX_T0101020_Prop ON T0101020 (PropType, PropID, PartID, PropCode);
