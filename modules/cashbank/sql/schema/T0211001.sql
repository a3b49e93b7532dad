-- Cash and bank accounts of the cashier: one row per ledger account (AcctID,
-- a leaf marked IsBank or IsCash) and currency, keyed by CAccountID (entity
-- class "T0211001"). BeginPeriod is the start period, LastPeriod the
-- account's current cashier period (equal to BeginPeriod until the first
-- cashier closing). The journal's opening balance and cumulative debit and
-- credit, the statement's opening balance, the two adjusted balances and
-- IsBalance (they agree exactly) are kept in the currency (…FC) and in local
-- money; the balance rule (ledger/rules/CashBankRules.h) recomputes
-- the adjusted balances from the stored opening items. AcctDC is the
-- journal's direction (the account's DC), BalanceDC the statement's. IsStop
-- is never NULL, so every reader selects the same enabled rows. Bank rows
-- copy the bank's name and the bank account's number from the look-ups.
CREATE TABLE T0211001 (
    CAccountID int NOT NULL PRIMARY KEY,
    AcctID int NOT NULL,
    CurrCode nvarchar(10) NOT NULL,
    BankID int NULL,
    BankAcctID int NULL,
    BankName nvarchar(100) NULL,
    BankAccountCode nvarchar(60) NULL,
    AcctDC nvarchar(1) NULL,
    BalanceDC nvarchar(1) NULL,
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
    BankBalanceFC numeric(19,6) NULL,
    BankBalance numeric(19,6) NULL,
    AdjustBalanceFC numeric(19,6) NULL,
    AdjustBalance numeric(19,6) NULL,
    AdjustBankBalanceFC numeric(19,6) NULL,
    AdjustBankBalance numeric(19,6) NULL,
    IsBalance bit NOT NULL DEFAULT 0,
    IsStop bit NOT NULL DEFAULT 0,
    SelectTag bit NOT NULL DEFAULT 0,
    Maker nvarchar(50) NULL,
    MakerID nvarchar(38) NULL,
    MakeDate datetime NULL
);
CREATE UNIQUE INDEX IX_T0211001_AcctCurr ON T0211001 (AcctID, CurrCode);
