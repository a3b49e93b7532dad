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
-- row is in an account's first period (FirstRows).
INSERT INTO #TGLBalance (AcctID, PeriodID, CurrCode, DataType, IID, DocNumStr, DebitQty, Debit, DebitFC, CreditQty, Credit,
    CreditFC, BalanceQty, DC, Balance, BalanceFC, FormatStr)
SELECT A.AcctID, A.PeriodID, A.CurrCode, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
    CASE WHEN ISNULL(A.InitBalanceQty, 0) = 0 THEN NULL WHEN A.InitBalance < 0 THEN 0 - A.InitBalanceQty ELSE A.InitBalanceQty END,
    CASE WHEN A.InitBalance < 0 THEN 'C' WHEN ISNULL(A.InitBalance, 0) = 0 THEN 'E' ELSE 'D' END,
    CASE WHEN A.InitBalance = 0 THEN NULL WHEN A.InitBalance < 0 THEN 0 - A.InitBalance ELSE A.InitBalance END,
    CASE WHEN A.InitBalanceFC = 0 THEN NULL WHEN A.InitBalance < 0 THEN 0 - A.InitBalanceFC ELSE A.InitBalanceFC END,
    @FormatStr
FROM #TGLAcctBalance_ALL A
@FirstRows
INSERT INTO #TGLBalance (AcctID, PeriodID, CurrCode, DataType, IID, DocNumStr, DebitQty, Debit, DebitFC, CreditQty, Credit,
    CreditFC, BalanceQty, DC, Balance, BalanceFC, FormatStr)
SELECT A.AcctID, A.PeriodID, A.CurrCode, 3, 0, N.DocNumStr,
    CASE WHEN A.DebitQty = 0 THEN NULL ELSE A.DebitQty END,
    CASE WHEN A.Debit = 0 THEN NULL ELSE A.Debit END,
    CASE WHEN A.DebitFC = 0 THEN NULL ELSE A.DebitFC END,
    CASE WHEN A.CreditQty = 0 THEN NULL ELSE A.CreditQty END,
    CASE WHEN A.Credit = 0 THEN NULL ELSE A.Credit END,
    CASE WHEN A.CreditFC = 0 THEN NULL ELSE A.CreditFC END,
    CASE WHEN ISNULL(A.BalanceQty, 0) = 0 THEN NULL WHEN A.Balance < 0 THEN 0 - A.BalanceQty ELSE A.BalanceQty END,
    CASE WHEN A.Balance < 0 THEN 'C' WHEN ISNULL(A.Balance, 0) = 0 THEN 'E' ELSE 'D' END,
    CASE WHEN A.Balance = 0 THEN NULL WHEN A.Balance < 0 THEN 0 - A.Balance ELSE A.Balance END,
    CASE WHEN A.BalanceFC = 0 THEN NULL WHEN A.Balance < 0 THEN 0 - A.BalanceFC ELSE A.BalanceFC END,
    @FormatStr
FROM #TGLAcctBalance_ALL A LEFT JOIN #TGLBalanceNUMText N ON N.AcctID = A.AcctID AND N.PeriodID = A.PeriodID
INSERT INTO #TGLBalance (AcctID, PeriodID, CurrCode, DataType, IID, DocNumStr, DebitQty, Debit, DebitFC, CreditQty, Credit,
    CreditFC, BalanceQty, DC, Balance, BalanceFC, FormatStr)
SELECT A.AcctID, A.PeriodID, A.CurrCode, 4, 0, NULL,
    CASE WHEN A.YearDebitQty = 0 THEN NULL ELSE A.YearDebitQty END,
    CASE WHEN A.YearDebit = 0 THEN NULL ELSE A.YearDebit END,
    CASE WHEN A.YearDebitFC = 0 THEN NULL ELSE A.YearDebitFC END,
    CASE WHEN A.YearCreditQty = 0 THEN NULL ELSE A.YearCreditQty END,
    CASE WHEN A.YearCredit = 0 THEN NULL ELSE A.YearCredit END,
    CASE WHEN A.YearCreditFC = 0 THEN NULL ELSE A.YearCreditFC END,
    CASE WHEN ISNULL(A.BalanceQty, 0) = 0 THEN NULL WHEN A.Balance < 0 THEN 0 - A.BalanceQty ELSE A.BalanceQty END,
    CASE WHEN A.Balance < 0 THEN 'C' WHEN ISNULL(A.Balance, 0) = 0 THEN 'E' ELSE 'D' END,
    CASE WHEN A.Balance = 0 THEN NULL WHEN A.Balance < 0 THEN 0 - A.Balance ELSE A.Balance END,
    CASE WHEN A.BalanceFC = 0 THEN NULL WHEN A.Balance < 0 THEN 0 - A.BalanceFC ELSE A.BalanceFC END,
    @FormatStr
FROM #TGLAcctBalance_ALL A
IF OBJECT_ID('tempdb..#TGLTempPost') IS NOT NULL DROP TABLE #TGLTempPost
IF OBJECT_ID('tempdb..#TGLBalancePost') IS NOT NULL DROP TABLE #TGLBalancePost
IF OBJECT_ID('tempdb..#TGLAcctBalance') IS NOT NULL DROP TABLE #TGLAcctBalance
IF OBJECT_ID('tempdb..#TGLAcctBalance_ALL') IS NOT NULL DROP TABLE #TGLAcctBalance_ALL
IF OBJECT_ID('tempdb..#TGLBalanceNUMText') IS NOT NULL DROP TABLE #TGLBalanceNUMText
