-- Current-account write-off history: one row per voucher line or item
-- opening a write-off cleared. ComeAndGoCheckID is the write-off (entity
-- class "T0210191"), shared by every row of one write-off; RecordID the
-- row (entity class "T0210191Record"). A voucher line is named by
-- DocEntry, DocIt; an opening (T0211018) by DocEntry -1 and DocIt =
-- InitID. ItDebit/ItDebitFC or ItCredit/ItCreditFC hold the amount this
-- write-off cleared, on the side of the line or opening, and ItBalance/
-- ItBalanceFC the same amount again; a line's ItBalance and an opening's
-- CheckValue are the sums of their rows. MakerID and MakeDate: who wrote
-- it and the session date (the undo takes back every row from a date).
CREATE TABLE T0210191 (
    RecordID int NOT NULL PRIMARY KEY,
    ComeAndGoCheckID int NULL,
    DocEntry int NULL,
    DocIt int NULL,
    ItCur nvarchar(8) NULL,
    MakerID nvarchar(38) NULL,
    MakeDate datetime NULL,
    ItDebit numeric(19,6) NULL,
    ItDebitFC numeric(19,6) NULL,
    ItCredit numeric(19,6) NULL,
    ItCreditFC numeric(19,6) NULL,
    ItBalance numeric(19,6) NULL,
    ItBalanceFC numeric(19,6) NULL
);
CREATE INDEX IX_T0210191_Doc ON T0210191 (DocEntry);
CREATE INDEX IX_T0210191_Check ON T0210191 (ComeAndGoCheckID);
CREATE INDEX IX_T0210191_Date ON T0210191 (MakeDate);
