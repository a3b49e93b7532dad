-- Cash journal lines, keyed by JournalID. A line taken into a GL voucher carries
-- the voucher reference ItYear, PeriodID, PeriodNo, NumCa, DocNum, DocEntry
-- (the voucher) and DocIt (its line); deleting vouchers sets the seven
-- columns to NULL on the lines whose voucher is gone.
CREATE TABLE T0211200 (
    JournalID int NOT NULL PRIMARY KEY,
    ItYear int NULL,
    PeriodID int NULL,
    PeriodNo int NULL,
    NumCa int NULL,
    DocNum nvarchar(30) NULL,
    DocEntry int NULL,
    DocIt int NULL
);
-- Only linked lines are indexed: the link checks and the voucher deletion
-- seek DocEntry and DocIt, and unlinked lines, most of a journal, stay out.
CREATE INDEX IX_T0211200_Doc ON T0211200 (DocEntry, DocIt) WHERE DocEntry IS NOT NULL;
