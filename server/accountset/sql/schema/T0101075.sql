-- Serial document records: one per line of a stock bill with a serial
-- item, identified as the batch document records are. SeriDocID is the
-- record's id (entity class "SerialDoc"). UMCode is the base unit, Qty the
-- line's quantity in it and OpenQty the units not yet numbered (receipt) or
-- issued (issue); SerialNum the line's serial numbers separated by ";";
-- DocCost the line's amount, Price DocCost / OpenQty (0 when the quantity is
-- 0).
CREATE TABLE T0101075 (
    SeriDocID int NOT NULL PRIMARY KEY,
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
    SerialNum nvarchar(4000) NULL,
    Qty numeric(19,6) NOT NULL DEFAULT 0,
    OpenQty numeric(19,6) NOT NULL DEFAULT 0,
    DocCost numeric(19,6) NULL,
    Price numeric(19,6) NULL,
    Bearing nvarchar(1) NULL,
    State nvarchar(2) NULL,
    RefType int NULL,
    RefEntryID int NULL,
    RefItID int NULL
);
CREATE INDEX IX_T0101075_Doc ON T0101075 (ObjType, EntryID);
