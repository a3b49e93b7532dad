-- The range rows of the period rows (GL_PeriodRows.sql, after the posting
-- rows, the table's step and #TGLAncestor), for a table without a hide
-- option that shows one row per account over the whole range, in one
-- statement: each posting account's periods collapsed first (the derived
-- table B: the movements of every period summed (M), the opening of the
-- range's first period (F) and the year values and the closing of the last
-- one (L), each read from that period's rows only; RangeSource is
-- the posting rows, or for a table without a step of its own the rows of
-- T0211007 and #TGLTempPost, read in the same statement), then rolled up
-- into every ancestor (#TGLAcctRange, one row per account, each value
-- rounded once). The rows are those of the period grid (GL_PeriodGrid.sql)
-- without a hide option summed over its periods: the grid lists every leaf
-- account of the currency in every period from the first period of the
-- range to the last one with a row (MaxPeriod), FirstPeriod its first.
-- LeafRows adds an empty row for each ancestor of a leaf account of the
-- currency not listed yet when the currency mode lists only the accounts
-- with rows, AllAccounts one for each account of the chart without a row
-- when it lists them all; the columns a table's step added are taken at
-- the first period (OpeningSums) or summed (MoveSums), then rolled up
-- (LeafValues, AccountSums), counts 0 in an empty row. AccountSums rounds
-- each sum to six places on SQLite only (RangeRowsText).
DECLARE @FirstPeriod int, @OnePeriod int, @Nested int
SELECT @MaxPeriod = ISNULL(MAX(T.PeriodID), 0) FROM T0102000 T WHERE T.PeriodID >= @BeginPeriod AND T.PeriodID <= @EndPeriod
    AND EXISTS (SELECT 1 FROM T0102010 TA INNER JOIN #TGLAncestor X ON X.AcctID = TA.AcctID WHERE TA.IsNode = 1 @LeafCurr)
-- (No row is after EndPeriod: with a leaf of the currency the grid reaches
-- it, and the rows need not be read for their last period.)
IF @MaxPeriod < @EndPeriod SELECT @MaxPeriod = ISNULL(MAX(B.PeriodID), @MaxPeriod) FROM @RangeSource B
WHERE B.PeriodID > @MaxPeriod AND EXISTS (SELECT 1 FROM #TGLAncestor X WHERE X.AcctID = B.AcctID)
-- A range of one period (FirstPeriod = MaxPeriod): the three parts read the
-- same rows, so each account's values are summed in one grouping. Both
-- are set by one statement (each statement is a round trip on PostgreSQL).
SELECT @FirstPeriod = MIN(PeriodID), @OnePeriod = CASE WHEN MIN(PeriodID) = @MaxPeriod THEN 1 ELSE 0 END
FROM T0102000 WHERE PeriodID >= @BeginPeriod AND PeriodID <= @MaxPeriod
-- The columns of #TGLBalancePost (GL_PeriodRows.sql) and the ones the
-- table's step added to it (ExtraTypes), all nullable as SELECT ... INTO
-- would copy them; a CREATE TABLE is one statement where PostgreSQL ran
-- SELECT ... INTO as nine (a transaction, savepoints, the catalogue read).
IF OBJECT_ID('tempdb..#TGLAcctRange') IS NOT NULL DROP TABLE #TGLAcctRange
CREATE TABLE #TGLAcctRange (PeriodID int NULL, AcctID int NULL, DataType int NULL, CurrCode nvarchar(8) NULL,
    InitBalanceQty numeric(19,6) NULL, InitBalance numeric(19,6) NULL, InitBalanceFC numeric(19,6) NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL,
    YearDebitQty numeric(19,6) NULL, YearDebit numeric(19,6) NULL, YearDebitFC numeric(19,6) NULL,
    YearCreditQty numeric(19,6) NULL, YearCredit numeric(19,6) NULL, YearCreditFC numeric(19,6) NULL,
    BalanceQty numeric(19,6) NULL, Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL @ExtraTypes)
-- Nested: some account is listed in #TGLAncestor more than once (each
-- account with a code has its own row, so an ancestor adds a second, and
-- so does a code two accounts share; the test of a pair of two accounts
-- first, which stops at the first row of a chart with levels). Else no
-- account is another's ancestor and every account's roll-up row is its own
-- sum: for one period the rows are summed per account and rounded once,
-- with no second grouping (the map looked up once per account, not per row).
-- An empty #TGLCodeLen means the map is the identity (GLLedgerBatches'
-- Ancestors: one (AcctID, AcctID) row per chart account, AcctID being the
-- chart's key), which is not nested: the map is not read for it (a pass and
-- a grouping of every account of the map).
-- Both tests in one statement (one round trip).
SELECT @Nested = CASE WHEN EXISTS (SELECT 1 FROM #TGLCodeLen)
    AND (EXISTS (SELECT 1 FROM #TGLAncestor X WHERE X.AncestorID <> X.AcctID)
        OR EXISTS (SELECT 1 FROM #TGLAncestor X GROUP BY X.AcctID HAVING COUNT(*) > 1)) THEN 1 ELSE 0 END
-- OnePeriodSums (RangeRowsText): each table of the stored rows grouped on
-- its own, the groups joined by UNION ALL (or #TGLBalancePost grouped
-- alone): the period is closed or open, so all of an account's rows of it
-- are in one table, and each table is grouped in its key order with no
-- copy of the rows first.
IF @OnePeriod = 1 AND @Nested = 0 INSERT INTO #TGLAcctRange (PeriodID, AcctID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC @ExtraCols)
@OnePeriodSums
-- NestedRows (RangeRowsText): each account's rows of the period summed and
-- joined to the map (with one currency on PostgreSQL the rows as they are,
-- an account whose group has one row written without a grouping).
IF @OnePeriod = 1 AND @Nested = 1 INSERT INTO #TGLAcctRange (PeriodID, AcctID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC @ExtraCols)
@NestedRowsIF @OnePeriod = 0 INSERT INTO #TGLAcctRange (PeriodID, AcctID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC @ExtraCols)
SELECT 0, X.AncestorID, '@CurrCode',
    @AccountSums
FROM (SELECT M.AcctID, F.InitBalanceQty, F.InitBalance, F.InitBalanceFC,
        M.DebitQty, M.Debit, M.DebitFC, M.CreditQty, M.Credit, M.CreditFC,
        L.YearDebitQty, L.YearDebit, L.YearDebitFC, L.YearCreditQty, L.YearCredit, L.YearCreditFC,
        L.BalanceQty, L.Balance, L.BalanceFC @LeafValues
    FROM (SELECT B.AcctID, SUM(B.DebitQty) AS DebitQty, SUM(B.Debit) AS Debit, SUM(B.DebitFC) AS DebitFC,
            SUM(B.CreditQty) AS CreditQty, SUM(B.Credit) AS Credit, SUM(B.CreditFC) AS CreditFC @MoveSums
        FROM @RangeSource B WHERE B.PeriodID >= @FirstPeriod AND B.PeriodID <= @MaxPeriod
        GROUP BY B.AcctID) M
    LEFT JOIN (SELECT B.AcctID, SUM(B.InitBalanceQty) AS InitBalanceQty, SUM(B.InitBalance) AS InitBalance,
            SUM(B.InitBalanceFC) AS InitBalanceFC @OpeningSums
        FROM @RangeSource B WHERE B.PeriodID = @FirstPeriod
        GROUP BY B.AcctID) F ON F.AcctID = M.AcctID
    LEFT JOIN (SELECT B.AcctID, SUM(B.YearDebitQty) AS YearDebitQty, SUM(B.YearDebit) AS YearDebit,
            SUM(B.YearDebitFC) AS YearDebitFC, SUM(B.YearCreditQty) AS YearCreditQty, SUM(B.YearCredit) AS YearCredit,
            SUM(B.YearCreditFC) AS YearCreditFC, SUM(B.BalanceQty) AS BalanceQty, SUM(B.Balance) AS Balance,
            SUM(B.BalanceFC) AS BalanceFC
        FROM @RangeSource B WHERE B.PeriodID = @MaxPeriod
        GROUP BY B.AcctID) L ON L.AcctID = M.AcctID) B
INNER JOIN #TGLAncestor X ON X.AcctID = B.AcctID
GROUP BY X.AncestorID
-- The account index serves SQLite's look-ups of the tests below (NOT
-- EXISTS by account); PostgreSQL hashes or sorts the table for them and
-- for the joins of the balance batch whether it has the index or not, so
-- it is not built there (~1 ms a load of 5 000 accounts).
--#IF SQLITE
CREATE INDEX IX_TGLAcctRange ON #TGLAcctRange (AcctID)
--#ENDIF
@LeafRows@AllAccounts