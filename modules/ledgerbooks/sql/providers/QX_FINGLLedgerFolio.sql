-- SysTag: QX
-- SqlTag: FINGLLedgerFolio
-- rights: 2061 | guarded
-- reads: T0000030, T0100000, T0100035, T0102000, T0102010, T0210100, T0210120, T0211007

-- The rows of the general ledger: the session table #TGLBalance, which the
-- ledger's batches (modules/ledgerbooks/batches/GL_*.sql) drop, create and
-- fill before it is read (with the display format of the rows' currency),
-- with the account and the period. RowID is the account, period, currency and row kind
-- joined by hyphens (one row per kind); the three numbers are NOT NULL, and
-- ISNULL tells the text join so: without it every part is tested for NULL
-- before the join, which converts each number twice. DocMonth is the period number, so
-- the rows of one account and period share it. The print columns are
-- filled by the form before a hand-over. The tables listed under "reads"
-- are those the batches read.
SELECT ISNULL(CAST(B.AcctID AS nvarchar(12)), '') + '-' + ISNULL(CAST(B.PeriodID AS nvarchar(12)), '') + '-'
           + ISNULL(B.CurrCode, '') + '-' + ISNULL(CAST(B.DataType AS nvarchar(4)), '') AS RowID,
       B.AcctID, B.PeriodID, B.CurrCode, B.DataType, B.IID, B.DocNumStr,
       B.DebitQty, B.Debit, B.DebitFC, B.CreditQty, B.Credit, B.CreditFC, B.BalanceQty, B.DC, B.Balance, B.BalanceFC,
       A.AcctCode, A.AcctName, A.FullName, A.AcctType, A.LevelCode, A.Levels, A.IsNode, A.Frozen, A.DC AS AcctDC,
       B.FormatStr, P.[No], P.PeriodCode, P.PeriodName, P.[Year] AS DocYear, P.[No] AS DocMonth, 1 AS DocDay,
       CAST('' AS nvarchar(8)) AS DayStr, CAST('' AS nvarchar(8)) AS NullString,
       CAST('' AS nvarchar(128)) AS PrintAcctName, CAST('' AS nvarchar(60)) AS PrintAcctCode, 1 AS PrintGroup,
       1 AS DocEntry
FROM #TGLBalance B
LEFT JOIN T0102010 A ON A.AcctID = B.AcctID
LEFT JOIN T0102000 P ON P.PeriodID = B.PeriodID
