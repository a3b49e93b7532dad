-- The period grid of the period rows (GL_PeriodRows.sql, after the
-- posting rows, the table's step and #TGLAncestor): empty rows for leaf
-- accounts without any, the roll-up into every ancestor
-- (#TGLAcctBalance), every listed account in every period of the range
-- (#TGLAcctBalance_ALL, RowID account-period-currency) and the hide
-- options. The currency mode fills LeafCurr (the leaf accounts of that
-- currency) and Accounts (the accounts listed for every period); the
-- columns a table's step added are summed by the roll-up and carried into
-- the grid (ExtraCols, ExtraSums, ExtraValues).
-- Without a hide option every leaf account is listed in every period (the
-- rows already there found by period and account).
CREATE INDEX IX_TGLBalancePost ON #TGLBalancePost (PeriodID, AcctID)
IF @BeingTag = 0 AND @BeingBalanceTag = 0 INSERT INTO #TGLBalancePost (PeriodID, AcctID, DataType, CurrCode)
SELECT T.PeriodID, TA.AcctID, 0, '@CurrCode' FROM T0102010 TA CROSS JOIN T0102000 T
WHERE TA.IsNode = 1 @LeafCurr AND T.PeriodID >= @BeginPeriod AND T.PeriodID <= @EndPeriod
    AND NOT EXISTS (SELECT 1 FROM #TGLBalancePost B WHERE B.PeriodID = T.PeriodID AND B.AcctID = TA.AcctID)
IF OBJECT_ID('tempdb..#TGLAcctBalance') IS NOT NULL DROP TABLE #TGLAcctBalance
-- The roll-up and the completed rows take the columns of #TGLBalancePost.
SELECT * INTO #TGLAcctBalance FROM #TGLBalancePost WHERE 1 = 0
-- With one row per period and account in #TGLBalancePost (@OneRow), the
-- rows of an account that is no other account's ancestor are its roll-up
-- rows as they stand (each value rounded as the sum of one row is), and
-- only the ancestors of other accounts are grouped; else every account is
-- grouped with its ancestors.
DECLARE @OneRow int
SELECT @OneRow = 1
IF EXISTS (SELECT 1 FROM #TGLBalancePost GROUP BY PeriodID, AcctID HAVING COUNT(*) > 1) SELECT @OneRow = 0
-- (#TGLAncestor's index by ancestor, IX_TGLAncestorUp, comes with the kept
-- map: GLLedgerBatches' KeptAncestors.)
IF @OneRow = 1 INSERT INTO #TGLAcctBalance (AcctID, PeriodID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC @ExtraCols)
SELECT B.AcctID, B.PeriodID, '@CurrCode',
    @RoundedValues @ExtraRounded
FROM #TGLBalancePost B
WHERE EXISTS (SELECT 1 FROM #TGLAncestor X WHERE X.AcctID = B.AcctID AND X.AncestorID = B.AcctID)
    AND NOT EXISTS (SELECT 1 FROM #TGLAncestor Y WHERE Y.AncestorID = B.AcctID AND Y.AcctID <> B.AcctID)
IF @OneRow = 1 INSERT INTO #TGLAcctBalance (AcctID, PeriodID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC @ExtraCols)
SELECT X.AncestorID, B.PeriodID, '@CurrCode',
    @RoundedSums @ExtraSums
FROM #TGLBalancePost B INNER JOIN #TGLAncestor X ON X.AcctID = B.AcctID
WHERE EXISTS (SELECT 1 FROM #TGLAncestor Y WHERE Y.AncestorID = X.AncestorID AND Y.AcctID <> X.AncestorID)
GROUP BY X.AncestorID, B.PeriodID
IF @OneRow = 0 INSERT INTO #TGLAcctBalance (AcctID, PeriodID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC @ExtraCols)
SELECT X.AncestorID, B.PeriodID, '@CurrCode',
    @RoundedSums @ExtraSums
FROM #TGLBalancePost B INNER JOIN #TGLAncestor X ON X.AcctID = B.AcctID
GROUP BY X.AncestorID, B.PeriodID
CREATE INDEX IX_TGLAcctBalance ON #TGLAcctBalance (AcctID, PeriodID)
SELECT @MaxPeriod = ISNULL(MAX(PeriodID), 0) FROM #TGLAcctBalance
-- Every listed account in every period from BeginPeriod to the last one with a row.
IF OBJECT_ID('tempdb..#TGLAcctBalance_ALL') IS NOT NULL DROP TABLE #TGLAcctBalance_ALL
SELECT * INTO #TGLAcctBalance_ALL FROM #TGLBalancePost WHERE 1 = 0
ALTER TABLE #TGLAcctBalance_ALL ADD RowID nvarchar(64) NULL
INSERT INTO #TGLAcctBalance_ALL (RowID, AcctID, PeriodID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC @ExtraCols)
SELECT CAST(X.AcctID AS nvarchar(12)) + '-' + CAST(T.PeriodID AS nvarchar(12)) + '-' + '@CurrCode', X.AcctID, T.PeriodID,
    '@CurrCode', B.InitBalanceQty, B.InitBalance, B.InitBalanceFC, B.DebitQty, B.Debit, B.DebitFC, B.CreditQty, B.Credit, B.CreditFC, B.YearDebitQty, B.YearDebit, B.YearDebitFC, B.YearCreditQty, B.YearCredit, B.YearCreditFC, B.BalanceQty, B.Balance, B.BalanceFC @ExtraValues
FROM @Accounts X CROSS JOIN T0102000 T
LEFT JOIN #TGLAcctBalance B ON B.AcctID = X.AcctID AND B.PeriodID = T.PeriodID
WHERE T.PeriodID >= @BeginPeriod AND T.PeriodID <= @MaxPeriod
-- The hide options, period by period.
IF @BeingBalanceTag = 1 DELETE FROM #TGLAcctBalance_ALL WHERE ISNULL(Balance, 0) = 0 AND ISNULL(Debit, 0) = 0 AND ISNULL(Credit, 0) = 0
IF @BeingBalanceTag = 0 AND @BeingTag = 1 DELETE FROM #TGLAcctBalance_ALL WHERE ISNULL(Debit, 0) = 0 AND ISNULL(Credit, 0) = 0
