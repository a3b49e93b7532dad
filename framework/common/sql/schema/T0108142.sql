-- Quantity breaks of sales discount list items: from MinQty on, the item's
-- discount in list DiscCode is DiscRat percent.
CREATE TABLE T0108142 (
    DiscCode int NOT NULL,
    PartID int NOT NULL,
    MinQty numeric(19,6) NOT NULL,
    DiscRat numeric(19,6) NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_T0108142_Break ON T0108142 (DiscCode, PartID, MinQty);
