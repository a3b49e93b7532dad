-- Cashier closings of the journal side: one row per cash or bank account
-- (AcctID, CurrCode) and closed period PeriodID, key CBalanceID (entity
-- class "T0211002"), written by the cashier period closing. InitBalance
-- is the balance brought into the period, Debit/Credit its movements,
-- Balance the closing balance in the account's direction (the …FC columns
-- in the account's currency). The journal lists open their running balance
-- at the latest closing (CashierPost 1) that ended before their first day.
CREATE TABLE T0211002 (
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
CREATE UNIQUE INDEX IX_T0211002_AcctPeriod ON T0211002 (AcctID, CurrCode, PeriodID);
