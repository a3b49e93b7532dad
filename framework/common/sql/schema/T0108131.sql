-- Items of sales price lists: the item's price in list PLCode is its sales
-- base price times DiscRat (the item's pricing factor). With SubDisc "Y"
-- the quantity breaks of T0108132 apply from MaxQty on. Price is the
-- item's price in the list in its sales unit UMCode (TaxPrice with the
-- output tax TaxID, TaxPrcnt percent); the base list's (1) row is the item's
-- sales base price, kept by the item save, which reprices the other lists
-- (server/routines/ItemPricing). PLItem is the row's id (entity class
-- PLItemBase), ItNum its number.
CREATE TABLE T0108131 (
    PLCode int NOT NULL,
    PartID int NOT NULL,
    DiscRat numeric(19,6) NOT NULL DEFAULT 1,
    SubDisc nvarchar(1) NOT NULL DEFAULT 'N',
    MaxQty numeric(19,6) NOT NULL DEFAULT 0,
    Remark nvarchar(200) NULL,
    PLItem int NULL,
    ItNum int NULL,
    FlucRat numeric(19,6) NOT NULL DEFAULT 0,
    UMCode nvarchar(8) NULL,
    Price numeric(19,6) NULL,
    TaxID int NULL,
    TaxPrcnt numeric(19,6) NULL,
    TaxPrice numeric(19,6) NULL
);
CREATE UNIQUE INDEX UX_T0108131_Item ON T0108131 (PLCode, PartID);
-- The item save reprices an item's rows of every list (server/routines/ItemPricing).
CREATE INDEX IX_T0108131_PartID ON T0108131 (PartID, PLCode);
-- The next row id is the greatest PLItem + 1 (server/routines/ItemPricing).
CREATE INDEX IX_T0108131_PLItem ON T0108131 (PLItem);
