-- Quantity breaks of sales discount list items: from MinQty on, the item's
-- discount in list DiscCode is DiscRat percent. SalPrice is the discount
-- item's base (not rounded by a method), Price SalPrice less DiscRat
-- percent, TaxPrice with tax, in the sales unit UMCode. MaxQty, ItNum and
-- DiscItem (entity class DiscItemSub) as on the price list breaks.
CREATE TABLE T0108142 (
    DiscCode int NOT NULL,
    PartID int NOT NULL,
    MinQty numeric(19,6) NOT NULL,
    DiscRat numeric(19,6) NOT NULL DEFAULT 0,
    UMCode nvarchar(8) NULL,
    SalPrice numeric(19,6) NULL,
    Price numeric(19,6) NULL,
    TaxPrcnt numeric(19,6) NULL,
    TaxPrice numeric(19,6) NULL,
    DiscItem int NULL,
    ItNum int NULL,
    MaxQty numeric(19,6) NOT NULL DEFAULT 0,
    FreeTxt nvarchar(200) NULL
);
CREATE UNIQUE INDEX UX_T0108142_Break ON T0108142 (DiscCode, PartID, MinQty);
CREATE INDEX IX_T0108142_PartID ON T0108142 (PartID, DiscCode, MinQty);
