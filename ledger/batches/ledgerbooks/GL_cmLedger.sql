-- rights: 2061
-- reads: T0100000, T0100035, T0102000, T0102010, T0211007
-- General ledger, batch 3: the rows of #TGLBalance. The period rows
-- (GL_PeriodRows.sql: closed periods from T0211007, open ones from
-- #TGLTempPost of batch 1, the roll-up, every period of the range, the
-- hide options) come first, then the three row kinds of each account, the
-- period rows with batch 2's voucher numbers (none when batch 2 failed: its
-- table is then made empty here).
@PeriodRows
@ResultTable
-- Every row carries the one currency of the grid ('@CurrCode'): its display
-- format is looked up once and written with the rows, so the reader joins
-- no currency text per row (PostgreSQL: a hash on the case-blind currency
-- column per row, 52 of 141 ms for 37 500 rows).
DECLARE @FormatStr nvarchar(50)
SELECT @FormatStr = FormatStr FROM T0100035 WHERE CurrCode = '@CurrCode'
IF OBJECT_ID('tempdb..#TGLBalanceNUMText') IS NULL
    CREATE TABLE #TGLBalanceNUMText (AcctID int NOT NULL, PeriodID int NOT NULL, DocNumStr nvarchar(256) NULL)
-- The three row kinds with their direction and blanks as they are written
-- (no UPDATE after): the sign of the balance in the system currency decides
-- for all three forms; a credit balance is shown positive with DC 'C', a zero
-- or missing one gives 'E'; a zero amount is blank (NULL). The opening
-- row is in an account's first period (FirstRows). One INSERT per kind,
-- written by RowKinds in GLLedgerBatches.cpp from one text.
@RowKinds
IF OBJECT_ID('tempdb..#TGLTempPost') IS NOT NULL DROP TABLE #TGLTempPost
IF OBJECT_ID('tempdb..#TGLBalancePost') IS NOT NULL DROP TABLE #TGLBalancePost
IF OBJECT_ID('tempdb..#TGLAcctBalance') IS NOT NULL DROP TABLE #TGLAcctBalance
IF OBJECT_ID('tempdb..#TGLAcctBalance_ALL') IS NOT NULL DROP TABLE #TGLAcctBalance_ALL
IF OBJECT_ID('tempdb..#TGLBalanceNUMText') IS NOT NULL DROP TABLE #TGLBalanceNUMText
