-- rights: 2003
-- writes: T0211007, T0211008, T0211018
-- The number of stored balance rows of the entry's period and year period
-- in '@CurrCode' that differ from the load's #TInitStored (changed, added
-- or removed since), and (@WithCleared 1, the clear's check) the item
-- openings with a cleared amount, as the one row of #TInitCheck.
-- When the load's scope holds the version the stored rows have now, not
-- marked Changed (T0211019, which the account set's triggers mark with
-- every change of a balance row of the start period or before and of the
-- start period itself: see OB_cmVersion.sql), no such row changed since
-- the snapshot was equal to them, and none differs. Else one pass
-- over the stored rows, each joined to its snapshot row when that matches
-- on every amount: the rows on either side less twice the matching pairs,
-- i.e. the snapshot's rows - the stored rows + twice the stored rows
-- without a match.
IF OBJECT_ID('tempdb..#TInitCheck') IS NOT NULL DROP TABLE #TInitCheck
CREATE TABLE #TInitCheck (Changed int NOT NULL, Cleared int NOT NULL)
INSERT INTO #TInitCheck (Changed, Cleared)
SELECT CASE WHEN EXISTS (SELECT 1 FROM #TInitScope C JOIN T0211019 V ON V.DefID = 1 AND V.Version = C.Version AND V.Changed = 0
        AND V.StartPeriodID = C.PeriodID WHERE C.PeriodID = @PeriodID AND C.CurrCode = '@CurrCode') THEN 0
    ELSE (SELECT (SELECT COUNT(*) FROM #TInitStored) - COUNT(*) + 2 * ISNULL(SUM(CASE WHEN P.AcctID IS NULL THEN 1 ELSE 0 END), 0)
    FROM T0211007 S LEFT JOIN #TInitStored P ON P.AcctID = S.AcctID AND P.PeriodID = S.PeriodID
        AND ISNULL(S.InitBalanceQty, 0) = ISNULL(P.InitBalanceQty, 0) AND ISNULL(S.InitBalance, 0) = ISNULL(P.InitBalance, 0) AND ISNULL(S.InitBalanceFC, 0) = ISNULL(P.InitBalanceFC, 0) AND ISNULL(S.DebitQty, 0) = ISNULL(P.DebitQty, 0) AND ISNULL(S.Debit, 0) = ISNULL(P.Debit, 0) AND ISNULL(S.DebitFC, 0) = ISNULL(P.DebitFC, 0) AND ISNULL(S.CreditQty, 0) = ISNULL(P.CreditQty, 0) AND ISNULL(S.Credit, 0) = ISNULL(P.Credit, 0) AND ISNULL(S.CreditFC, 0) = ISNULL(P.CreditFC, 0) AND ISNULL(S.YearDebitQty, 0) = ISNULL(P.YearDebitQty, 0) AND ISNULL(S.YearDebit, 0) = ISNULL(P.YearDebit, 0) AND ISNULL(S.YearDebitFC, 0) = ISNULL(P.YearDebitFC, 0) AND ISNULL(S.YearCreditQty, 0) = ISNULL(P.YearCreditQty, 0) AND ISNULL(S.YearCredit, 0) = ISNULL(P.YearCredit, 0) AND ISNULL(S.YearCreditFC, 0) = ISNULL(P.YearCreditFC, 0) AND ISNULL(S.BalanceQty, 0) = ISNULL(P.BalanceQty, 0) AND ISNULL(S.Balance, 0) = ISNULL(P.Balance, 0) AND ISNULL(S.BalanceFC, 0) = ISNULL(P.BalanceFC, 0)
    WHERE S.PeriodID IN (@PeriodID, @YearPeriodID) AND S.DataType = 0 AND S.CurrCode = '@CurrCode') END
     , CASE WHEN @WithCleared = 1 THEN (SELECT COUNT(*) FROM T0211018 I WHERE ISNULL(I.CheckValue, 0) <> 0
        OR ISNULL(I.CheckValueFC, 0) <> 0) ELSE 0 END
