-- Rows that name a bill by ObjType and DocEntry, with the state it had when
-- the row was written. Deleting a draft bill removes its "CG" rows in the
-- same transaction.
CREATE TABLE T0000080 (
    RowID int IDENTITY(1,1) PRIMARY KEY,
    ObjType int NOT NULL,
    DocEntry int NOT NULL,
    DocStatus nvarchar(2) NULL
);
CREATE INDEX IX_T0000080_Doc ON T0000080 (ObjType, DocEntry);
