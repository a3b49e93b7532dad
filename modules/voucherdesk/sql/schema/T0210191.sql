-- Current-account write-off records of voucher lines: one row per line
-- (DocEntry, DocIt) cleared by a write-off ComeAndGoCheckID. Deleting a
-- draft voucher deletes its rows.
CREATE TABLE T0210191 (
    RecordID int NOT NULL PRIMARY KEY,
    ComeAndGoCheckID int NULL,
    DocEntry int NULL,
    DocIt int NULL
);
CREATE INDEX IX_T0210191_Doc ON T0210191 (DocEntry);
