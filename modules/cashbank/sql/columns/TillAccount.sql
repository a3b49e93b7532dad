-- The columns of a cashier's account row: the cash and bank accounts
-- T0211001 (tag "account": the bank side — bank, bank account, statement
-- direction and balance, the adjusted balances) and the running-ledger
-- openings T0211005, which take the columns of the account without it.

CAccountID int NOT NULL PRIMARY KEY,
AcctID int NOT NULL,
CurrCode nvarchar(10) NOT NULL,
BankID int NULL,                                 -- only: account
BankAcctID int NULL,                             -- only: account
BankName nvarchar(100) NULL,                     -- only: account
BankAccountCode nvarchar(60) NULL,               -- only: account
AcctDC nvarchar(1) NULL,
BalanceDC nvarchar(1) NULL,                      -- only: account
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
BankBalanceFC numeric(19,6) NULL,                -- only: account
BankBalance numeric(19,6) NULL,                  -- only: account
AdjustBalanceFC numeric(19,6) NULL,              -- only: account
AdjustBalance numeric(19,6) NULL,                -- only: account
AdjustBankBalanceFC numeric(19,6) NULL,          -- only: account
AdjustBankBalance numeric(19,6) NULL,            -- only: account
IsBalance bit NOT NULL DEFAULT 0,
IsStop bit NOT NULL DEFAULT 0,
SelectTag bit NOT NULL DEFAULT 0,
Maker nvarchar(50) NULL,
MakerID nvarchar(38) NULL,
MakeDate datetime NULL,
