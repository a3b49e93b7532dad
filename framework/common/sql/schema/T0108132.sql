-- Quantity breaks of sales price list items: from MinQty on, a line of the
-- item in list PLCode gets DiscRat percent discount (the break with the
-- largest MinQty not above the line's quantity).
CREATE TABLE T0108132 (
    PLCode int NOT NULL,
    PartID int NOT NULL,
    MinQty numeric(19,6) NOT NULL,
    DiscRat numeric(19,6) NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_T0108132_Break ON T0108132 (PLCode, PartID, MinQty);
