-- rights: 2071, 2072, 2073, 2091, 2092, 2093, 2095
-- reads: T0100000, T0102000, T0102010, T0211007
-- Balance tables, batch 2: the rows of the result table. The general
-- ledger's period rows come first (GL_PeriodRows.sql; the trial balance's
-- step on the posting rows, BAL_PostRows.sql, splits their openings gross)
-- with one row per account in #TGLAcctRange: the range rows
-- (GL_RangeRows.sql) without a hide option, else the period grid and its
-- rows per account (BAL_GridRange.sql): the opening of the first remaining
-- period, the movements summed over the remaining periods, the year
-- movements and the closing of the grid's last period (the roll-up's row,
-- which the hide options do not remove: across a year end the year values
-- are those of the end, and a removed last period never moved, so its
-- closing is that of the last one kept). Each row of #TGLAcctRange (every
-- account the grid lists) gives one row, written as the table shows it
-- (AccountValues): its closing and opening splits, the net amount on the
-- debit side when the base amount is positive (the foreign amount decides
-- when the base amount is 0), on the credit side when it is negative (the
-- trial balance's opening split is the gross one of the posting rows), the
-- directions, positive prices and zero as NULL. The type and total rows sum
-- the same rows of #TGLAcctRange signed (TypeSums) and take the last pass
-- below; the trial balance's total row takes the gross splits and the check
-- (TrialTotal, BAL_TrialTotal.sql, empty for the other tables) before it.
@PeriodRows
@CreateResult
INSERT INTO @ResultName (RowID, AcctID, CurrCode, @ValueCols, InitBalancePrice, InitDC, BalancePrice, DC @CountCols)
SELECT CAST(R.AcctID AS nvarchar(12)) + '-' + '@CurrCode', R.AcctID, '@CurrCode',
    @AccountValues @CountValues
FROM #TGLAcctRange R
WHERE @FirstPeriod IS NOT NULL
-- The total and the type rows over the top-level accounts, from one scan
-- of #TGLAcctRange joined to the chart: T holds each type's partial sums
-- (TypeSums: every signed amount summed, and the sum and the count of the
-- accounts' signed prices); a type row rounds its type's sums (its prices
-- the average, sum over count), the total rounds the sums of every type's
-- sums (its prices the sum of the types' price sums over the sum of their
-- counts: the average over every account). T is read twice, so both
-- backends keep it as one result; its sums are unrounded, so a total is
-- the sum of the same values as one SUM over every account gives it
-- (exact numeric on PostgreSQL; on SQLite only the order of the double
-- additions of values of at most six places moves, below the ROUND).
-- Every account row above has CurrCode '@CurrCode', so the rows are not
-- grouped by their currency text (a sort or hash of every row under the
-- case-blind rule): the total is one group, kept only when a top-level
-- account has a row, the type rows one group per type; both in one
-- statement (a round trip fewer on PostgreSQL).
WITH T AS (SELECT A.AcctType, @TypeSums
    FROM #TGLAcctRange R INNER JOIN T0102010 A ON A.AcctID = R.AcctID
    WHERE @FirstPeriod IS NOT NULL AND R.AcctID > 0 AND A.Levels = 1
    GROUP BY A.AcctType)
INSERT INTO @ResultName (RowID, AcctID, CurrCode, @ValueCols, InitBalancePrice, InitDC, BalancePrice, DC @CountCols)
SELECT '0-' + '@CurrCode', 0, '@CurrCode', @TotalFromSums
FROM T
HAVING COUNT(*) > 0
UNION ALL
SELECT '-' + CAST(T.AcctType AS nvarchar(12)) + '-' + '@CurrCode', 0 - T.AcctType, '@CurrCode', @TypeFromSums
FROM T
@TrialTotal
-- One pass over the type and total rows (the account rows were written
-- so): the direction by the sign of the amount in base
-- currency (a credit balance as a positive amount, its quantity and
-- foreign amount negated with it), E for zero, positive prices (rounded to
-- 2 decimals when the table shows them so: InitPrice, ClosingPrice), every
-- zero value as NULL (each SET reads the row as it was).
UPDATE @ResultName SET
    InitDC = CASE WHEN ISNULL(InitBalance, 0) = 0 THEN 'E' WHEN InitBalance < 0 THEN 'C' ELSE InitDC END,
    InitBalanceQty = CASE WHEN InitBalance < 0 THEN (CASE WHEN ISNULL(InitBalanceQty, 0) = 0 THEN NULL ELSE 0 - InitBalanceQty END)
        WHEN InitBalanceQty = 0 THEN NULL ELSE InitBalanceQty END,
    InitBalance = CASE WHEN InitBalance < 0 THEN 0 - InitBalance WHEN InitBalance = 0 THEN NULL ELSE InitBalance END,
    InitBalanceFC = CASE WHEN InitBalance < 0 THEN (CASE WHEN InitBalanceFC = 0 THEN NULL ELSE 0 - InitBalanceFC END)
        WHEN InitBalanceFC = 0 THEN NULL ELSE InitBalanceFC END,
    DC = CASE WHEN ISNULL(Balance, 0) = 0 THEN 'E' WHEN Balance < 0 THEN 'C' ELSE DC END,
    BalanceQty = CASE WHEN Balance < 0 THEN (CASE WHEN ISNULL(BalanceQty, 0) = 0 THEN NULL ELSE 0 - BalanceQty END)
        WHEN BalanceQty = 0 THEN NULL ELSE BalanceQty END,
    Balance = CASE WHEN Balance < 0 THEN 0 - Balance WHEN Balance = 0 THEN NULL ELSE Balance END,
    BalanceFC = CASE WHEN Balance < 0 THEN (CASE WHEN BalanceFC = 0 THEN NULL ELSE 0 - BalanceFC END)
        WHEN BalanceFC = 0 THEN NULL ELSE BalanceFC END,
    InitBalancePrice = @InitPrice,
    BalancePrice = @ClosingPrice,
@NullWhenZero
WHERE AcctID <= 0
@DropWorkTables