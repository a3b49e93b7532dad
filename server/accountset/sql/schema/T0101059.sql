-- Stock movement records, lines: one row per line of an approved stock bill
-- (two for a transfer: DocItID 0 the source, 1 the destination). The line's
-- fields of the same names are copied in; In*/Out* are the receipt and
-- issue quantities and amounts that costing fills, CL*/CT* the costing
-- run's carried quantities, DebitAcctID/CreditAcctID the accounts that the
-- account assignment writes, EnterID the last price entry. InOutID is the
-- row's own key.
CREATE TABLE T0101059 (
    InOutID int IDENTITY(1,1) PRIMARY KEY,
    ObjType int NOT NULL,
    DocEntry int NOT NULL,
    DocIt int NOT NULL DEFAULT 0,
    DocItID int NOT NULL DEFAULT 0,
    ItNum int NULL,
    CalID int NULL,
    PartID int NULL,
    PartCode nvarchar(40) NULL,
    ItDesc nvarchar(200) NULL,
    FTCode nvarchar(10) NULL,
    WHCode nvarchar(10) NULL,
    UMCode nvarchar(8) NULL,
    PackUM nvarchar(8) NULL,
    PackUMRate numeric(19,6) NULL,
    PackQty numeric(19,6) NULL,
    Qty numeric(19,6) NULL,
    Price numeric(19,6) NULL,
    Total numeric(19,6) NULL,
    BatchNo nvarchar(40) NULL,
    DefProp0 nvarchar(64) NULL,
    DefProp1 nvarchar(64) NULL,
    DefProp2 nvarchar(64) NULL,
    DefProp3 nvarchar(64) NULL,
    DefProp4 nvarchar(64) NULL,
    DefProp5 nvarchar(64) NULL,
    DefProp6 nvarchar(64) NULL,
    DefProp7 nvarchar(64) NULL,
    DefProp8 nvarchar(64) NULL,
    DefProp9 nvarchar(64) NULL,
    InPackQty numeric(19,6) NULL,
    InQty numeric(19,6) NULL,
    InPrice numeric(19,6) NULL,
    InTotal numeric(19,6) NULL,
    OutPackQty numeric(19,6) NULL,
    OutQty numeric(19,6) NULL,
    OutPrice numeric(19,6) NULL,
    OutTotal numeric(19,6) NULL,
    CLPackQty numeric(19,6) NULL,
    CLQty numeric(19,6) NULL,
    CLTotal numeric(19,6) NULL,
    CLTag bit NOT NULL DEFAULT 0,
    CTPackQty numeric(19,6) NULL,
    CTQty numeric(19,6) NULL,
    CTTotal numeric(19,6) NULL,
    DebitAcctID int NULL,
    CreditAcctID int NULL,
    EnterID int NULL,
    PostTag bit NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IX_T0101059_Line ON T0101059 (ObjType, DocEntry, DocIt, DocItID);
-- The price entry's recalculation reads the lines of the items it touched
-- (PartID, per site and warehouse) and those it marked (EnterID).
CREATE INDEX IX_T0101059_Part ON T0101059 (PartID, FTCode, WHCode);
CREATE INDEX IX_T0101059_Enter ON T0101059 (EnterID);
