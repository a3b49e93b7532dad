-- rights: 2003
-- writes: T0211007, T0211008, T0211018
-- The per-currency work table #TInitBalance of the opening balance entry
-- (created empty by OB_cmInitTable.sql), in three statements, from the
-- load's snapshot #TInitStored (OB_cmSnapshot.sql, run just before), so the
-- rows shown are the rows the save's check compares with:
-- the stored balance rows of @PeriodID in '@CurrCode' with their account's
-- direction in InitDC, the year columns turned into the turnover before the
-- period and the year-start balance before the direction (opening -
-- turnover debit + turnover credit); an empty row for every leaf account
-- of the currency without one; then the opening in the account's
-- direction, the year-start balance on the side its home amount falls
-- (DC "D", "C", or "E" when it is zero), the prices, zero as NULL.
INSERT INTO #TInitBalance (RowID, AcctID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, InitDC,
    DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC,
    YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC,
    BalanceQty, Balance, BalanceFC)
SELECT CAST(CAST(TB.AcctID AS nvarchar(20)) + '-' + '@CurrCode' AS nvarchar(64)), TB.AcctID, '@CurrCode',
    TB.InitBalanceQty, TB.InitBalance, TB.InitBalanceFC, CASE WHEN ISNULL(A.DC, 'D') <> 'D' THEN A.DC ELSE 'D' END,
    TB.DebitQty, TB.Debit, TB.DebitFC, TB.CreditQty, TB.Credit, TB.CreditFC,
    ROUND(ISNULL(TB.YearDebitQty, 0) - ISNULL(TB.DebitQty, 0), 6), ROUND(ISNULL(TB.YearDebit, 0) - ISNULL(TB.Debit, 0), 6),
    ROUND(ISNULL(TB.YearDebitFC, 0) - ISNULL(TB.DebitFC, 0), 6),
    ROUND(ISNULL(TB.YearCreditQty, 0) - ISNULL(TB.CreditQty, 0), 6), ROUND(ISNULL(TB.YearCredit, 0) - ISNULL(TB.Credit, 0), 6),
    ROUND(ISNULL(TB.YearCreditFC, 0) - ISNULL(TB.CreditFC, 0), 6),
    ROUND(ISNULL(TB.InitBalanceQty, 0) - ISNULL(TB.YearDebitQty, 0) + ISNULL(TB.DebitQty, 0) + ISNULL(TB.YearCreditQty, 0) - ISNULL(TB.CreditQty, 0), 6),
    ROUND(ISNULL(TB.InitBalance, 0) - ISNULL(TB.YearDebit, 0) + ISNULL(TB.Debit, 0) + ISNULL(TB.YearCredit, 0) - ISNULL(TB.Credit, 0), 6),
    ROUND(ISNULL(TB.InitBalanceFC, 0) - ISNULL(TB.YearDebitFC, 0) + ISNULL(TB.DebitFC, 0) + ISNULL(TB.YearCreditFC, 0) - ISNULL(TB.CreditFC, 0), 6)
FROM #TInitStored TB LEFT JOIN T0102010 A ON A.AcctID = TB.AcctID
WHERE TB.PeriodID = @PeriodID
INSERT INTO #TInitBalance (RowID, AcctID, CurrCode, InitDC, DC)
SELECT CAST(CAST(A.AcctID AS nvarchar(20)) + '-' + '@CurrCode' AS nvarchar(64)), A.AcctID, '@CurrCode',
    CASE WHEN ISNULL(A.DC, 'D') <> 'D' THEN A.DC ELSE 'D' END, 'E'
FROM T0102010 A
WHERE A.IsNode = 1 AND (A.CurrCode = 'ALLCUR' OR A.CurrCode = '@CurrCode')
  AND NOT EXISTS (SELECT 1 FROM #TInitBalance B WHERE B.AcctID = A.AcctID)
-- The stored rows (DC still NULL): S, the account's sign, is -1 unless
-- InitDC is 'D'; the year-start side follows the sign of S * Balance.
UPDATE #TInitBalance SET
    InitBalanceQty = NULLIF(CASE WHEN InitDC = 'D' THEN 1 ELSE -1 END * InitBalanceQty, 0),
    InitBalance = NULLIF(CASE WHEN InitDC = 'D' THEN 1 ELSE -1 END * InitBalance, 0),
    InitBalanceFC = NULLIF(CASE WHEN InitDC = 'D' THEN 1 ELSE -1 END * InitBalanceFC, 0),
    InitBalancePrice = CAST(CASE WHEN ISNULL(InitBalanceQty, 0) <> 0 AND ISNULL(InitBalanceFC, 0) <> 0
        THEN ROUND(InitBalanceFC / InitBalanceQty, 6) ELSE NULL END AS numeric(19,6)),
    YearDebitQty = NULLIF(YearDebitQty, 0), YearDebit = NULLIF(YearDebit, 0), YearDebitFC = NULLIF(YearDebitFC, 0),
    YearCreditQty = NULLIF(YearCreditQty, 0), YearCredit = NULLIF(YearCredit, 0), YearCreditFC = NULLIF(YearCreditFC, 0),
    BalanceQty = NULLIF(CASE WHEN Balance > 0 THEN 1 WHEN Balance < 0 THEN -1 WHEN InitDC = 'D' THEN 1 ELSE -1 END * BalanceQty, 0),
    Balance = NULLIF(ABS(Balance), 0),
    BalanceFC = NULLIF(CASE WHEN Balance > 0 THEN 1 WHEN Balance < 0 THEN -1 WHEN InitDC = 'D' THEN 1 ELSE -1 END * BalanceFC, 0),
    BalancePrice = CAST(CASE WHEN BalanceQty <> 0 AND BalanceFC <> 0 THEN ROUND(BalanceFC / BalanceQty, 6) ELSE NULL END AS numeric(19,6)),
    DC = CASE WHEN Balance = 0 THEN 'E' WHEN (InitDC = 'D' AND Balance < 0) OR (InitDC <> 'D' AND Balance > 0)
        THEN (CASE WHEN InitDC = 'D' THEN 'C' ELSE 'D' END) ELSE InitDC END
WHERE DC IS NULL
