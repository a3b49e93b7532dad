-- The columns of a cashier closing (one account and currency, one closed
-- period): the journal side T0211002 and the second side T0211004 (running
-- ledgers, statements) take them with "-- columns:".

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
MakeDate datetime NULL,
