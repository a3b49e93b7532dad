-- The test book's rows: three accounts of one period and currency.
INSERT INTO #TBookData (RowID, AcctID, AcctCode, AcctName, PeriodID, CurrCode, Debit)
VALUES ('1001-@CurrCode', 1001, '1001', '库存现金', @PeriodID, '@CurrCode', 10.25);
INSERT INTO #TBookData (RowID, AcctID, AcctCode, AcctName, PeriodID, CurrCode, Debit)
VALUES ('1002-@CurrCode', 1002, '1002', '银行存款', @PeriodID, '@CurrCode', 20.5);
INSERT INTO #TBookData (RowID, AcctID, AcctCode, AcctName, PeriodID, CurrCode, Debit)
VALUES ('2202-@CurrCode', 2202, '2202', '应付账款', @PeriodID, '@CurrCode', 30.75);
