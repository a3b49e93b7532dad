-- Item sources of customers: one row per party, item and PartIndex (the party's
-- own part number and description of the item, the last price and the
-- running trade figures, which the trade documents maintain). Source false
-- marks a source no longer valid.
CREATE TABLE T0360020 (
    SourceID int NOT NULL PRIMARY KEY,
    CustomerID int NOT NULL,
    PartID int NOT NULL,
    PartIndex int NOT NULL DEFAULT 0,
    PartNum nvarchar(40) NULL,
    CustPDesc nvarchar(200) NULL,
    UMCode nvarchar(8) NULL,
    Price numeric(19,6) NULL,
    FeePrice numeric(19,6) NULL,
    DefProp0 nvarchar(40) NULL,
    DefProp1 nvarchar(40) NULL,
    DefProp2 nvarchar(40) NULL,
    DefProp3 nvarchar(40) NULL,
    DefProp4 nvarchar(40) NULL,
    DefProp5 nvarchar(40) NULL,
    DefProp6 nvarchar(40) NULL,
    DefProp7 nvarchar(40) NULL,
    DefProp8 nvarchar(40) NULL,
    DefProp9 nvarchar(40) NULL,
    Source bit NOT NULL DEFAULT 1,
    PartStatus bit NOT NULL DEFAULT 1,
    FixLead int NOT NULL DEFAULT 0,
    VarLead int NOT NULL DEFAULT 0,
    AskDate datetime NULL,
    ValidFrom datetime NULL,
    ValidTo datetime NULL,
    Qty numeric(19,6) NOT NULL DEFAULT 0,
    BusiTotal numeric(19,6) NOT NULL DEFAULT 0,
    CurrStock numeric(19,6) NOT NULL DEFAULT 0,
    FreeTxt nvarchar(200) NULL,
    AccesCount int NOT NULL DEFAULT 0
);
CREATE INDEX IX_T0360020_Party ON T0360020 (CustomerID, PartID);
