-- Batch document records: one per line of a stock bill with a batch item,
-- identified by the bill (ObjType, EntryID), its line ItID, the item, plant
-- and warehouse. BatchDocID is the record's id (entity class "BatchDoc").
-- Qty is the line's quantity in the stock unit UMCode, OpenQty the part not
-- yet matched (a receipt's not yet turned into stock-in, an issue's not yet
-- allocated); BatchCost the line's amount and Price BatchCost / OpenQty
-- (0 when the converted quantity is 0). Bearing is the direction ("A"
-- receipt, "D" issue, "+" neither), State the bill's DocStatus, RefType /
-- RefEntryID / RefItID the line's base reference.
CREATE TABLE T0101070 (
    BatchDocID int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL,
    EntryID int NOT NULL,
    DocNum nvarchar(40) NULL,
    DocDate datetime NULL,
    TargetName nvarchar(100) NULL,
    ItID int NOT NULL,
    PartID int NOT NULL,
    FTCode nvarchar(20) NULL,
    WHCode nvarchar(20) NULL,
    UMCode nvarchar(8) NULL,
    Qty numeric(19,6) NOT NULL DEFAULT 0,
    OpenQty numeric(19,6) NOT NULL DEFAULT 0,
    BatchCost numeric(19,6) NULL,
    Price numeric(19,6) NULL,
    Bearing nvarchar(1) NULL,
    State nvarchar(2) NULL,
    RefType int NULL,
    RefEntryID int NULL,
    RefItID int NULL,
    BatchNo nvarchar(40) NULL,
    BatchBegin datetime NULL,
    BatchEnd datetime NULL,
    BatchDays int NULL
);
CREATE INDEX IX_T0101070_Doc ON T0101070 (ObjType, EntryID);
