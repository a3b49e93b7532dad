-- Cash journal lines (QX_FINDocCashJournal), keyed by JournalID (entity class
-- "JournalID"): the bank line's columns without the bank-only ones
-- (modules/cashbank/sql/columns/BankLine.sql). ItAcctID/ItCur name the cash
-- account's T0211001 row; DocDate with its day sequence DateIndex and its
-- period DocPeriodID; ItDC "D" (receipt) or "C" (payment) with the amount
-- on that side, the other side NULL. A line taken into a GL voucher carries
-- the voucher reference ItYear, PeriodID, PeriodNo, NumCa, DocNum, DocEntry
-- (the voucher) and DocIt (its line); deleting vouchers sets the seven
-- columns to NULL on the lines whose voucher is gone.
CREATE TABLE T0211200 (
    -- columns: modules/cashbank/sql/columns/BankLine.sql
);
-- Only linked lines are indexed: the link checks and the voucher deletion
-- seek DocEntry and DocIt, and unlinked lines, most of a journal, stay out.
CREATE INDEX IX_T0211200_Doc ON T0211200 (DocEntry, DocIt) WHERE DocEntry IS NOT NULL;
CREATE INDEX IX_T0211200_AcctCur ON T0211200 (ItAcctID, ItCur, DocDate);
-- The day numbers read the largest DateIndex of a date from the index alone.
CREATE INDEX IX_T0211200_Date ON T0211200 (DocDate, DateIndex);
