-- Serial number records: one per unit received (SeriDocID the receipt's
-- serial document record). InnerNo is the internal number the counter
-- T0101077 gave, SeriNo the serial number the user typed; OutTag 1 once the
-- unit is issued by the serial document record OutSeriDocID. SeriRecID is
-- the record's id (entity class "SerialRec").
CREATE TABLE T0101076 (
    SeriRecID int NOT NULL PRIMARY KEY,
    SeriDocID int NOT NULL,
    PartCode nvarchar(40) NULL,
    PartID int NOT NULL,
    InnerNo nvarchar(40) NULL,
    SeriNo nvarchar(60) NULL,
    FTCode nvarchar(20) NULL,
    WHCode nvarchar(20) NULL,
    Price numeric(19,6) NULL,
    RecState nvarchar(1) NULL,
    OutTag bit NOT NULL DEFAULT 0,
    OutSeriDocID int NULL,
    -- What the serial entry dialog completes: production and expiry dates,
    -- maintenance number, warranty, shelf place and a remark.
    MakeDate datetime NULL,
    LapseDate datetime NULL,
    MtenNo nvarchar(40) NULL,
    GuarBegin datetime NULL,
    GuarEnd datetime NULL,
    Location nvarchar(40) NULL,
    Remark nvarchar(200) NULL
);
CREATE INDEX IX_T0101076_Doc ON T0101076 (SeriDocID);
CREATE INDEX IX_T0101076_Out ON T0101076 (OutSeriDocID);
CREATE INDEX IX_T0101076_SeriNo ON T0101076 (PartID, SeriNo);
