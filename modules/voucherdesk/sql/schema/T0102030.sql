-- Cash and bank accounts of the cash and bank journals: each names the
-- ledger account (AcctID) it keeps; TillType "C" cash, "B" bank (with its
-- bank account BankAcctID).
CREATE TABLE T0102030 (
    TillAcctID int NOT NULL PRIMARY KEY,
    TillType nvarchar(1) NOT NULL,
    AcctID int NOT NULL,
    CurrCode nvarchar(8) NULL,
    TillAcctName nvarchar(100) NULL,
    BankAcctID int NULL,
    CashierID int NULL,
    Frozen bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_T0102030_Acct ON T0102030 (AcctID);
