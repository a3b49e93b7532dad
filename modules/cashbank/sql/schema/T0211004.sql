-- Cashier closings of the second side: one row per account (AcctID,
-- CurrCode) and closed period PeriodID, key CBalanceID (entity class
-- "T0211004"), written by the cashier period closing: the running ledger
-- of a cash account, the statement of a bank account. The columns are
-- T0211002's: InitBalance brought into the period, Debit/Credit its
-- movements, Balance the closing balance in the account's direction.
CREATE TABLE T0211004 (
    CBalanceID int NOT NULL PRIMARY KEY,
    PeriodID int NOT NULL,
    AcctID int NOT NULL,
    CurrCode nvarchar(10) NOT NULL,
    InitBalanceFC numeric(19,6) NULL,
    InitBalance numeric(19,6) NULL,
    DebitFC numeric(19,6) NULL,
    Debit numeric(19,6) NULL,
    CreditFC numeric(19,6) NULL,
    Credit numeric(19,6) NULL,
    BalanceFC numeric(19,6) NULL,
    Balance numeric(19,6) NULL,
    CashierPost bit NOT NULL DEFAULT 1,
    Maker nvarchar(50) NULL,
    MakerID nvarchar(38) NULL,
    MakeDate datetime NULL
);
CREATE UNIQUE INDEX IX_T0211004_AcctPeriod ON T0211004 (AcctID, CurrCode, PeriodID);
