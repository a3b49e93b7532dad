-- Numbering counters: the next number of a definition in one date bucket.
CREATE TABLE T0000031 (
    ObjType int NOT NULL,
    NumCa int NOT NULL,
    DateStr nvarchar(20) NOT NULL,
    NextNum int NOT NULL DEFAULT 1
);
CREATE UNIQUE INDEX IX_T0000031 ON T0000031 (ObjType, NumCa, DateStr);
