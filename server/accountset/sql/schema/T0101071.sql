-- Batch stock-in records: what a receipt's batch line brought in, one per
-- batch document record of direction "A" (BatchDocID). OpenQty is what is
-- still available to issues; it never goes below 0 (the allocations
-- T0101072 take from it). MakeDate / LapseDate are the production and
-- expiry dates, BatchDays the shelf days. BatchRecID is the record's id
-- (entity class "BatchRec").
CREATE TABLE T0101071 (
    BatchRecID int NOT NULL PRIMARY KEY,
    BatchDocID int NOT NULL,
    PartCode nvarchar(40) NULL,
    Qty numeric(19,6) NOT NULL DEFAULT 0,
    OpenQty numeric(19,6) NOT NULL DEFAULT 0,
    UMCode nvarchar(8) NULL,
    FTCode nvarchar(20) NULL,
    WHCode nvarchar(20) NULL,
    Price numeric(19,6) NULL,
    RecState nvarchar(1) NULL,
    BatchNo nvarchar(40) NULL,
    MakeDate datetime NULL,
    LapseDate datetime NULL,
    BatchDays int NULL,
    -- The maintenance and internal numbers, the shelf place and a remark the
    -- batch entry dialog completes.
    MtenNo nvarchar(40) NULL,
    InnerNo nvarchar(40) NULL,
    Location nvarchar(40) NULL,
    Remark nvarchar(200) NULL
);
CREATE INDEX IX_T0101071_Doc ON T0101071 (BatchDocID);
CREATE INDEX IX_T0101071_Fifo ON T0101071 (FTCode, WHCode, BatchNo, MakeDate);
