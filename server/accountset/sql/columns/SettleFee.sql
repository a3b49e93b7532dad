-- The columns of the settlement documents' fee rows of the customer side:
-- the receipt's T0230230 and the refund's T0230330.

DocEntry int NOT NULL,
LineNum int NOT NULL,
ExpnsID int NULL,
ExpnsCode nvarchar(20) NULL,
ExpnsName nvarchar(100) NULL,
LineTotal numeric(19,6) NULL,
LineTotalFC numeric(19,6) NULL,
TaxID int NULL,
TaxSum numeric(19,6) NULL,
TaxSumFC numeric(19,6) NULL,
Remark nvarchar(200) NULL,
