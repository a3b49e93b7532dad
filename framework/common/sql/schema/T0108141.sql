-- Items of sales discount lists: the item's discount percent DiscRat in
-- list DiscCode (in place of the list's own). With SubDisc "Y" the
-- quantity breaks of T0108142 apply from MaxQty on.
CREATE TABLE T0108141 (
    DiscCode int NOT NULL,
    PartID int NOT NULL,
    DiscRat numeric(19,6) NOT NULL DEFAULT 0,
    SubDisc nvarchar(1) NOT NULL DEFAULT 'N',
    MaxQty numeric(19,6) NOT NULL DEFAULT 0,
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX UX_T0108141_Item ON T0108141 (DiscCode, PartID);
