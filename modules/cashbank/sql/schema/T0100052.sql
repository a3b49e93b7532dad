-- The enterprise's bank accounts, each at one bank (BankID) in one
-- currency, keyed by BankAcctID (entity class "BankAcctID"); the account
-- number is not unique. BankAcctFrozen disables an account; accounts are
-- never deleted. BKBalance/BKBalanceFC are kept in local money and in the
-- currency. The finance set-up's bank account forms write the rows; the
-- cashier's bank account look-up reads them.
CREATE TABLE T0100052 (
    BankAcctID int NOT NULL PRIMARY KEY,
    BankAccountCode nvarchar(60) NOT NULL,
    BankID int NOT NULL,
    CurrCode nvarchar(10) NOT NULL,
    BankAcctCashierID int NULL,
    CreateDate datetime NULL,
    Remark nvarchar(200) NULL,
    BankAcctFrozen bit NOT NULL DEFAULT 0,
    BKBalance numeric(19,6) NULL,
    BKBalanceFC numeric(19,6) NULL
);
CREATE INDEX IX_T0100052_BankID ON T0100052 (BankID);
