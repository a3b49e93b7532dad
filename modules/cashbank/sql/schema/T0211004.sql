-- Cashier closings of the second side: one row per account (AcctID,
-- CurrCode) and closed period PeriodID, key CBalanceID (entity class
-- "T0211004"), written by the cashier period closing: the running ledger
-- of a cash account, the statement of a bank account. The columns are
-- T0211002's: InitBalance brought into the period, Debit/Credit its
-- movements, Balance the closing balance in the account's direction.
CREATE TABLE T0211004 (
    -- columns: modules/cashbank/sql/columns/TillClosing.sql
);
CREATE UNIQUE INDEX IX_T0211004_AcctPeriod ON T0211004 (AcctID, CurrCode, PeriodID);
