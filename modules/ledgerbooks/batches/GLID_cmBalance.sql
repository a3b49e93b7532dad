-- The running balance of the check-item detailed ledger: per group (the
-- frame's restart keys in RunPartition: the account and item key, or the
-- statistic and item key; the collecting key alone with details hidden) the
-- opening row's signed balance plus the movement of every voucher line up to
-- and including the line, in the book's order (RunOrder: the sort key, the
-- order columns, period, date, voucher number, voucher index, voucher and
-- line, unique within a group, so each line's sum ends at itself). The sums
-- are taken in millionths as whole numbers, exact on both backends. A group
-- without an opening row starts at 0 on its first line. Then a positive
-- balance is "D", a negative one "C" shown as its absolute value, zero "E"
-- with the balance left empty; zero quantities and foreign amounts empty.
IF object_id('tempdb..#TGLItemDetailedRun') IS NOT NULL DROP TABLE #TGLItemDetailedRun
CREATE TABLE #TGLItemDetailedRun (RowID int NOT NULL PRIMARY KEY, DataType int NULL, RunQty bigint NULL,
    RunBalance bigint NULL, RunFC bigint NULL)
INSERT INTO #TGLItemDetailedRun (RowID, DataType, RunQty, RunBalance, RunFC)
SELECT D.RowID, D.DataType,
    SUM(CASE WHEN D.DataType = 0
             THEN CAST(ROUND((ISNULL(D.DebitQty, 0) - ISNULL(D.CreditQty, 0)) * 1000000, 0) AS bigint)
             WHEN D.DC = 'C' THEN 0 - CAST(ROUND(ISNULL(D.BalanceQty, 0) * 1000000, 0) AS bigint)
             ELSE CAST(ROUND(ISNULL(D.BalanceQty, 0) * 1000000, 0) AS bigint) END)
        OVER (PARTITION BY @RunPartition ORDER BY @RunOrder),
    SUM(CASE WHEN D.DataType = 0
             THEN CAST(ROUND((ISNULL(D.Debit, 0) - ISNULL(D.Credit, 0)) * 1000000, 0) AS bigint)
             WHEN D.DC = 'C' THEN 0 - CAST(ROUND(ISNULL(D.Balance, 0) * 1000000, 0) AS bigint)
             ELSE CAST(ROUND(ISNULL(D.Balance, 0) * 1000000, 0) AS bigint) END)
        OVER (PARTITION BY @RunPartition ORDER BY @RunOrder),
    SUM(CASE WHEN D.DataType = 0
             THEN CAST(ROUND((ISNULL(D.DebitFC, 0) - ISNULL(D.CreditFC, 0)) * 1000000, 0) AS bigint)
             WHEN D.DC = 'C' THEN 0 - CAST(ROUND(ISNULL(D.BalanceFC, 0) * 1000000, 0) AS bigint)
             ELSE CAST(ROUND(ISNULL(D.BalanceFC, 0) * 1000000, 0) AS bigint) END)
        OVER (PARTITION BY @RunPartition ORDER BY @RunOrder)
FROM #TGLItemDetailed D LEFT JOIN T0102010 TA ON TA.AcctID = D.AcctID
WHERE D.DataType = 0 OR D.DataType = @OpeningKind
UPDATE D SET
    DC = CASE WHEN R.RunBalance > 0 THEN 'D' WHEN R.RunBalance < 0 THEN 'C' ELSE 'E' END,
    Balance = CASE WHEN R.RunBalance = 0 THEN NULL WHEN R.RunBalance < 0 THEN (0 - R.RunBalance) / 1000000.0
                   ELSE R.RunBalance / 1000000.0 END,
    BalanceQty = CASE WHEN R.RunQty = 0 THEN NULL WHEN R.RunBalance < 0 THEN (0 - R.RunQty) / 1000000.0
                      ELSE R.RunQty / 1000000.0 END,
    BalanceFC = CASE WHEN R.RunFC = 0 THEN NULL WHEN R.RunBalance < 0 THEN (0 - R.RunFC) / 1000000.0
                     ELSE R.RunFC / 1000000.0 END
FROM #TGLItemDetailed D INNER JOIN #TGLItemDetailedRun R ON R.RowID = D.RowID
WHERE R.DataType = 0
DROP TABLE #TGLItemDetailedRun
