-- Current-account records, settlements: one row per line of an approved
-- document that settles another document (ObjType, DocEntry, DocIt), naming
-- the settled document (TrnsObjType, TrnsEntry; BaseEntry its base) and
-- the settled amount. JrnlID is the voucher the settling document was
-- posted to (written by the posting's back-link batch).
CREATE TABLE T0101052 (
    ObjType int NOT NULL,
    DocEntry int NOT NULL,
    DocIt int NOT NULL,
    TrnsObjType int NULL,
    TrnsEntry int NULL,
    BaseEntry int NULL,
    CurrCode nvarchar(8) NULL,
    Amount numeric(19,6) NULL,
    AmountFC numeric(19,6) NULL,
    JrnlID int NULL
);
CREATE UNIQUE INDEX IX_T0101052_Line ON T0101052 (ObjType, DocEntry, DocIt);
CREATE INDEX IX_T0101052_Trns ON T0101052 (TrnsObjType, TrnsEntry);
CREATE INDEX IX_T0101052_Jrnl ON T0101052 (JrnlID);
