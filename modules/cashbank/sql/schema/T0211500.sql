-- Bank statement lines, keyed by JournalID (entity class "BankRecordID"); the bank
-- journal (T0211400) and the bank statement (T0211500) share this layout.
-- ItAcctID/ItCur name the account's T0211001 row; DocDate with its day
-- sequence DateIndex (not unique) and its period DocPeriodID; ItDC "D" or
-- "C" with the amount on that side in the currency (…FC, ItTotalFC) and in
-- local money (ExchRate × ItTotalFC rounded to the local decimals), the
-- other side NULL. A line taken into a GL voucher carries the voucher
-- reference ItYear, PeriodID, PeriodNo, NumCa, DocNum, DocEntry (the
-- voucher) and DocIt (its line); deleting vouchers sets the seven columns
-- to NULL on the lines whose voucher is gone. CollateTag "N"/"Y" with the
-- collation group CollateID, its date and period; InitTag marks an opening
-- unreconciled item (dated before the account's start). The journal-only
-- columns (offsetting account, its check items, the corresponding
-- currency's amount in CurrValueFC0..5, QX_TillCurrDef) stay NULL on
-- statement lines.
CREATE TABLE T0211500 (
    -- columns: modules/cashbank/sql/columns/BankLine.sql bank
);
-- Only linked lines are indexed: the link checks and the voucher deletion
-- seek DocEntry and DocIt, and unlinked lines, most of a journal, stay out.
CREATE INDEX IX_T0211500_Doc ON T0211500 (DocEntry, DocIt) WHERE DocEntry IS NOT NULL;
CREATE INDEX IX_T0211500_AcctCur ON T0211500 (ItAcctID, ItCur, DocDate);
-- The day numbers read the largest DateIndex of a date from the index alone.
CREATE INDEX IX_T0211500_Date ON T0211500 (DocDate, DateIndex);
CREATE INDEX IX_T0211500_Collate ON T0211500 (CollateID);
-- The customer's in-use check before a delete looks the customer up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0211500_Customer ON T0211500 (CustomerID) WHERE CustomerID IS NOT NULL;
