-- rights: 2003
-- writes: T0211007, T0211008, T0211018
-- The per-currency work table #TInitBalance of the opening balance entry
-- (created empty by OB_cmInitTable.sql):
-- the stored balance rows of @PeriodID in '@CurrCode', the year columns
-- turned into the turnover before the period, the year-start balance, an
-- empty row for every leaf account of the currency without one, then the
-- openings in the account's direction and the year-start balances with
-- their own ("D", "C", "E"). Zero is NULL.
INSERT INTO #TInitBalance (RowID, AcctID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, InitBalancePrice, InitDC,
    DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC,
    YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC,
    BalanceQty, Balance, BalanceFC, BalancePrice, DC)
SELECT CAST(CAST(TB.AcctID AS nvarchar(20)) + '-' + TB.CurrCode AS nvarchar(64)), TB.AcctID, TB.CurrCode,
    TB.InitBalanceQty, TB.InitBalance, TB.InitBalanceFC, CAST(NULL AS numeric(19,6)), 'D',
    TB.DebitQty, TB.Debit, TB.DebitFC, TB.CreditQty, TB.Credit, TB.CreditFC,
    ROUND(ISNULL(TB.YearDebitQty, 0) - ISNULL(TB.DebitQty, 0), 6), ROUND(ISNULL(TB.YearDebit, 0) - ISNULL(TB.Debit, 0), 6),
    ROUND(ISNULL(TB.YearDebitFC, 0) - ISNULL(TB.DebitFC, 0), 6),
    ROUND(ISNULL(TB.YearCreditQty, 0) - ISNULL(TB.CreditQty, 0), 6), ROUND(ISNULL(TB.YearCredit, 0) - ISNULL(TB.Credit, 0), 6),
    ROUND(ISNULL(TB.YearCreditFC, 0) - ISNULL(TB.CreditFC, 0), 6),
    CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), 'D'
FROM T0211007 TB
WHERE TB.PeriodID = @PeriodID AND TB.DataType = 0 AND TB.CurrCode = '@CurrCode'
UPDATE #TInitBalance SET BalanceQty = ROUND(ISNULL(InitBalanceQty, 0) + ISNULL(YearCreditQty, 0) - ISNULL(YearDebitQty, 0), 6),
    Balance = ROUND(ISNULL(InitBalance, 0) + ISNULL(YearCredit, 0) - ISNULL(YearDebit, 0), 6),
    BalanceFC = ROUND(ISNULL(InitBalanceFC, 0) + ISNULL(YearCreditFC, 0) - ISNULL(YearDebitFC, 0), 6)
UPDATE #TInitBalance SET
    InitBalanceQty = CASE WHEN InitBalanceQty = 0 THEN NULL ELSE InitBalanceQty END,
    InitBalance = CASE WHEN InitBalance = 0 THEN NULL ELSE InitBalance END,
    InitBalanceFC = CASE WHEN InitBalanceFC = 0 THEN NULL ELSE InitBalanceFC END,
    YearDebitQty = CASE WHEN YearDebitQty = 0 THEN NULL ELSE YearDebitQty END,
    YearDebit = CASE WHEN YearDebit = 0 THEN NULL ELSE YearDebit END,
    YearDebitFC = CASE WHEN YearDebitFC = 0 THEN NULL ELSE YearDebitFC END,
    YearCreditQty = CASE WHEN YearCreditQty = 0 THEN NULL ELSE YearCreditQty END,
    YearCredit = CASE WHEN YearCredit = 0 THEN NULL ELSE YearCredit END,
    YearCreditFC = CASE WHEN YearCreditFC = 0 THEN NULL ELSE YearCreditFC END,
    BalanceQty = CASE WHEN BalanceQty = 0 THEN NULL ELSE BalanceQty END,
    Balance = CASE WHEN Balance = 0 THEN NULL ELSE Balance END,
    BalanceFC = CASE WHEN BalanceFC = 0 THEN NULL ELSE BalanceFC END
INSERT INTO #TInitBalance (RowID, AcctID, CurrCode, InitDC, DC)
SELECT CAST(CAST(A.AcctID AS nvarchar(20)) + '-' + '@CurrCode' AS nvarchar(64)), A.AcctID, '@CurrCode', 'D', 'D'
FROM T0102010 A
WHERE A.IsNode = 1 AND (A.CurrCode = 'ALLCUR' OR A.CurrCode = '@CurrCode')
  AND NOT EXISTS (SELECT 1 FROM #TInitBalance B WHERE B.AcctID = A.AcctID)
UPDATE #TInitBalance SET
    InitDC = (SELECT A.DC FROM T0102010 A WHERE A.AcctID = #TInitBalance.AcctID),
    InitBalanceQty = 0 - InitBalanceQty, InitBalance = 0 - InitBalance, InitBalanceFC = 0 - InitBalanceFC,
    DC = (SELECT A.DC FROM T0102010 A WHERE A.AcctID = #TInitBalance.AcctID),
    BalanceQty = 0 - BalanceQty, Balance = 0 - Balance, BalanceFC = 0 - BalanceFC
WHERE EXISTS (SELECT 1 FROM T0102010 A WHERE A.AcctID = #TInitBalance.AcctID AND ISNULL(A.DC, 'D') <> 'D')
-- The year-start balance on the side its home amount falls (as the entry
-- recalculates a typed row): a negative value turns to the other side.
UPDATE #TInitBalance SET DC = CASE WHEN DC = 'D' THEN 'C' ELSE 'D' END,
    BalanceQty = 0 - BalanceQty, Balance = 0 - Balance, BalanceFC = 0 - BalanceFC
WHERE Balance < 0
UPDATE #TInitBalance SET DC = 'E' WHERE Balance IS NULL
UPDATE #TInitBalance SET
    InitBalancePrice = CASE WHEN ISNULL(InitBalanceQty, 0) <> 0 AND ISNULL(InitBalanceFC, 0) <> 0
        THEN CAST(ROUND(InitBalanceFC / InitBalanceQty, 6) AS numeric(19,6)) ELSE NULL END,
    BalancePrice = CASE WHEN ISNULL(BalanceQty, 0) <> 0 AND ISNULL(BalanceFC, 0) <> 0
        THEN CAST(ROUND(BalanceFC / BalanceQty, 6) AS numeric(19,6)) ELSE NULL END
