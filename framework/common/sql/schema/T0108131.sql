-- Items of sales price lists: the item's price in list PLCode is its sales
-- base price times DiscRat (the item's pricing factor). With SubDisc "Y"
-- the quantity breaks of T0108132 apply from MaxQty on.
CREATE TABLE T0108131 (
    PLCode int NOT NULL,
    PartID int NOT NULL,
    DiscRat numeric(19,6) NOT NULL DEFAULT 1,
    SubDisc nvarchar(1) NOT NULL DEFAULT 'N',
    MaxQty numeric(19,6) NOT NULL DEFAULT 0,
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX UX_T0108131_Item ON T0108131 (PLCode, PartID);
