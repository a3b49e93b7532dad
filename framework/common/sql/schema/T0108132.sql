-- Quantity breaks of sales price list items: from MinQty on, a line of the
-- item in list PLCode gets DiscRat percent discount (the break with the
-- largest MinQty not above the line's quantity). Price is the list item's
-- price less DiscRat percent, TaxPrice with tax, in the sales unit UMCode.
-- SalPrice is that list item's price, MaxQty the next higher break's
-- MinQty (0 on the highest), ItNum the break's number in ascending MinQty,
-- PLItem its id (entity class PLItemSub).
CREATE TABLE T0108132 (
    PLCode int NOT NULL,
    PartID int NOT NULL,
    MinQty numeric(19,6) NOT NULL,
    DiscRat numeric(19,6) NOT NULL DEFAULT 0,
    UMCode nvarchar(8) NULL,
    Price numeric(19,6) NULL,
    TaxPrcnt numeric(19,6) NULL,
    TaxPrice numeric(19,6) NULL,
    PLItem int NULL,
    ItNum int NULL,
    SalPrice numeric(19,6) NULL,
    MaxQty numeric(19,6) NOT NULL DEFAULT 0,
    FreeTxt nvarchar(200) NULL
);
CREATE UNIQUE INDEX UX_T0108132_Break ON T0108132 (PLCode, PartID, MinQty);
CREATE INDEX IX_T0108132_PartID ON T0108132 (PartID, PLCode, MinQty);
