-- Items of sales discount lists: the item's discount percent DiscRat in
-- list DiscCode (in place of the list's own). With SubDisc "Y" the
-- quantity breaks of T0108142 apply from MaxQty on. BasePrice is the
-- item's own base in the list (0: the sales base price times the list's
-- price list's PLDisc); SalPrice that base rounded by the price list's
-- RndMthd, Price SalPrice less DiscRat percent, TaxPrice with tax, in the
-- sales unit UMCode.
CREATE TABLE T0108141 (
    DiscCode int NOT NULL,
    PartID int NOT NULL,
    DiscRat numeric(19,6) NOT NULL DEFAULT 0,
    SubDisc nvarchar(1) NOT NULL DEFAULT 'N',
    MaxQty numeric(19,6) NOT NULL DEFAULT 0,
    Remark nvarchar(200) NULL,
    BasePrice numeric(19,6) NOT NULL DEFAULT 0,
    UMCode nvarchar(8) NULL,
    SalPrice numeric(19,6) NULL,
    Price numeric(19,6) NULL,
    TaxPrcnt numeric(19,6) NULL,
    TaxPrice numeric(19,6) NULL,
    DiscItem int NULL,
    ItNum int NULL,
    TaxID int NULL
);
CREATE UNIQUE INDEX UX_T0108141_Item ON T0108141 (DiscCode, PartID);
CREATE INDEX IX_T0108141_PartID ON T0108141 (PartID, DiscCode);
