-- Stock movement records, header: one row per approved stock bill (ObjType,
-- DocEntry), written by the save that approves it and read by costing, the
-- price entry and the cost carry-forward. The bill's header fields of the
-- same names are copied in; EmpID is the bill's salesperson, buyer, contact
-- or keeper. PostTag 1 once carried to the ledger by the run PostID into
-- the voucher JrnlID; AutoPost 1 when the bill's own posting made it.
-- CalID is the costing id taken for the save (entity class 3496).
CREATE TABLE T0101058 (
    ObjType int NOT NULL,
    DocEntry int NOT NULL,
    DocNum nvarchar(40) NULL,
    NumCa int NULL,
    DocType nvarchar(2) NULL,
    DocDate datetime NULL,
    DocStatus nvarchar(2) NULL,
    FTCode nvarchar(10) NULL,
    WHCode nvarchar(10) NULL,
    DeptID int NULL,
    EmpID int NULL,
    SupplierID int NULL,
    CustomerID int NULL,
    DocPartID int NULL,
    CurrCode nvarchar(10) NULL,
    DocTotal numeric(19,6) NULL,
    Remark nvarchar(400) NULL,
    JrnlID int NULL,
    JrnlMemo nvarchar(200) NULL,
    AutoPost bit NOT NULL DEFAULT 0,
    PostTag bit NOT NULL DEFAULT 0,
    PostID int NOT NULL DEFAULT 0,
    CalID int NULL,
    Maker nvarchar(50) NULL,
    MakerID nvarchar(38) NULL,
    MakeDate datetime NULL,
    Ratifier nvarchar(50) NULL,
    RatifierID nvarchar(38) NULL,
    ApproveDate datetime NULL
);
CREATE UNIQUE INDEX IX_T0101058_Doc ON T0101058 (ObjType, DocEntry);
CREATE INDEX IX_T0101058_Post ON T0101058 (PostTag, DocDate);
-- The voucher deletion releases the records of a voucher (JrnlID) under a
-- new run number, the largest PostID plus 1, and hands that run on.
CREATE INDEX IX_T0101058_Jrnl ON T0101058 (JrnlID);
CREATE INDEX IX_T0101058_PostID ON T0101058 (PostID);
