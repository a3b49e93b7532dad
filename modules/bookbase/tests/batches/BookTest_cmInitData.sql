-- The test book's result table, empty.
CREATE TABLE #TBookData (RowID nvarchar(40) NOT NULL, AcctID int NOT NULL, AcctCode nvarchar(20) NULL,
    AcctName nvarchar(40) NULL, PeriodID int NULL, CurrCode nvarchar(8) NULL, Debit decimal(19, 6) NULL,
    PrintAcctName nvarchar(128) NULL, PrintAcctCode nvarchar(60) NULL, PrintGroup int NULL, DocEntry int NULL);
