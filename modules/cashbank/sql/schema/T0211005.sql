-- Running-ledger openings (TillWBAccount): at most one per cash account,
-- keyed by that account's CAccountID in T0211001, unique (AcctID,
-- CurrCode). The columns are those of the cash account row that agree by
-- name: the start period BeginPeriod, the current cashier period
-- LastPeriod of the running ledger (moved with the account's by the
-- cashier closing), the opening balance and cumulative debit and credit
-- in the currency (…FC) and in local money. IsStop is never NULL.
CREATE TABLE T0211005 (
    CAccountID int NOT NULL PRIMARY KEY,
    AcctID int NOT NULL,
    CurrCode nvarchar(10) NOT NULL,
    AcctDC nvarchar(1) NULL,
    ExchRate numeric(19,6) NULL,
    DeciDigit int NULL,
    FormatStr nvarchar(50) NULL,
    BeginYear int NULL,
    BeginPeriod int NULL,
    LastPeriod int NULL,
    BalanceFC numeric(19,6) NULL,
    Balance numeric(19,6) NULL,
    DebitFC numeric(19,6) NULL,
    Debit numeric(19,6) NULL,
    CreditFC numeric(19,6) NULL,
    Credit numeric(19,6) NULL,
    IsBalance bit NOT NULL DEFAULT 0,
    IsStop bit NOT NULL DEFAULT 0,
    SelectTag bit NOT NULL DEFAULT 0,
    Maker nvarchar(50) NULL,
    MakerID nvarchar(38) NULL,
    MakeDate datetime NULL
);
CREATE UNIQUE INDEX IX_T0211005_AcctCurr ON T0211005 (AcctID, CurrCode);
