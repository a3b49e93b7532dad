-- Current-account reconciliation records of voucher lines: one row per
-- line (DocEntry, DocIt) a reconciliation ComeAndGoCheckID took. Deleting
-- a draft voucher deletes its rows.
CREATE TABLE T0210192 (
    RecordID int NOT NULL PRIMARY KEY,
    ComeAndGoCheckID int NULL,
    DocEntry int NULL,
    DocIt int NULL
);
CREATE INDEX IX_T0210192_Doc ON T0210192 (DocEntry);
