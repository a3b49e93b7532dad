-- Custom data of an item (one row per item, PartPropID = PartID). The
-- twenty custom values and the input items stay in T0101010, where the
-- pickers and document lines read them; this row is the item's place for
-- what the custom tab adds beyond them.
CREATE TABLE T010101A (
    PartPropID int NOT NULL PRIMARY KEY
);
