-- SysTag: QX
-- SqlTag: FINAcctBalance
-- rights: 2071, 2072 | guarded
-- reads: T0100000, T0100035, T0100045, T0102000, T0102010, T0210100, T0210120, T0211007

-- The rows of the account balance table and of the trial balance: the
-- session table #TAcctBalance, which their batches
-- (modules/balancegrids/batches/BAL_*.sql) drop, create and fill before it
-- is read, with the account, its unit and the row currency's name and
-- display format. Rows that are no account (the account-type rows, AcctID
-- minus the type, and the total, AcctID 0) have no AcctCode and carry
-- AcctType 9, Levels 0 and a LevelCode of the type number ("Z" for the
-- total), so "ORDER BY AcctType, LevelCode" puts them after every account,
-- the types in order and the total last, and the row filter of an account
-- range always keeps them. TrialDiff is the trial balance's check on its
-- total row. The tables listed under "reads" are those the batches read.
SELECT B.RowID, B.AcctID, B.CurrCode,
       B.InitBalanceQty, B.InitBalancePrice, B.InitDC, B.InitBalance, B.InitBalanceFC,
       B.InitDebit, B.InitDebitFC, B.InitCredit, B.InitCreditFC,
       B.DebitQty, B.Debit, B.DebitFC, B.CreditQty, B.Credit, B.CreditFC,
       B.YearDebitQty, B.YearDebit, B.YearDebitFC, B.YearCreditQty, B.YearCredit, B.YearCreditFC,
       B.BalanceQty, B.BalancePrice, B.DC, B.Balance, B.BalanceFC,
       B.BalanceDebit, B.BalanceDebitFC, B.BalanceCredit, B.BalanceCreditFC, B.TrialDiff,
       A.AcctCode, A.AcctName, A.FullName,
       CASE WHEN A.AcctID IS NULL THEN 9 ELSE A.AcctType END AS AcctType,
       CASE WHEN A.AcctID IS NOT NULL THEN A.LevelCode WHEN B.AcctID < 0 THEN CAST(0 - B.AcctID AS nvarchar(12))
            ELSE 'Z' END AS LevelCode,
       CASE WHEN A.AcctID IS NULL THEN 0 ELSE A.Levels END AS Levels,
       CASE WHEN A.AcctID IS NULL THEN 0 ELSE A.IsNode END AS IsNode,
       A.Frozen, A.QtyEnter, A.IsCashFlow, A.CurrCode AS AcctCurrCode, A.ACItemFormat, A.DC AS AcctDC,
       ISNULL(C.CurrName, B.CurrCode) AS CurrName, C.DeciDigit, C.FormatStr,
       U.UMName
FROM #TAcctBalance B
LEFT JOIN T0102010 A ON A.AcctID = B.AcctID
LEFT JOIN (SELECT UMCode, MAX(UMName) AS UMName FROM T0100045 GROUP BY UMCode) U ON U.UMCode = A.UMCode
LEFT JOIN T0100035 C ON C.CurrCode = B.CurrCode
