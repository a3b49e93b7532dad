-- Cashier closings of the journal side: one row per cash or bank account
-- (AcctID, CurrCode) and closed period PeriodID, key CBalanceID (entity
-- class "T0211002"), written by the cashier period closing. InitBalance
-- is the balance brought into the period, Debit/Credit its movements,
-- Balance the closing balance in the account's direction (the …FC columns
-- in the account's currency). The journal lists open their running balance
-- at the latest closing (CashierPost 1) that ended before their first day.
CREATE TABLE T0211002 (
    -- columns: modules/cashbank/sql/columns/TillClosing.sql
);
CREATE UNIQUE INDEX IX_T0211002_AcctPeriod ON T0211002 (AcctID, CurrCode, PeriodID);
