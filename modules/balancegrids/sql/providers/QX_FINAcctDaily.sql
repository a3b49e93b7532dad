-- SysTag: QX
-- SqlTag: FINAcctDaily
-- rights: 2073 | guarded
-- reads: T0100000, T0100035, T0100045, T0102000, T0102010, T0210100, T0210120, T0211007

-- The rows of the account daily report: the session table #TAcctDaily,
-- which the report's batches (modules/balancegrids/batches/DAY_*.sql) drop,
-- create and fill before it is read, with the account, its unit and the
-- row currency's name and display format. Rows that are no account (the
-- account-type rows, AcctID minus the type, and the total, AcctID 0) have
-- no AcctCode and carry AcctType 9, Levels 0 and a LevelCode of the type
-- number ("Z" for the total), so "ORDER BY AcctType, LevelCode" puts them
-- after the accounts, the types in order and the total last, and the row
-- filter of an account range always keeps them. The tables listed under
-- "reads" are those the batches read.
SELECT D.RowID, D.AcctID, D.CurrCode,
       D.InitBalanceQty, D.InitBalancePrice, D.InitDC, D.InitBalance, D.InitBalanceFC,
       D.DebitQty, D.Debit, D.DebitFC, D.CreditQty, D.Credit, D.CreditFC,
       D.BalanceQty, D.BalancePrice, D.DC, D.Balance, D.BalanceFC, D.DebitCount, D.CreditCount,
       A.AcctCode, A.AcctName, A.FullName,
       CASE WHEN A.AcctID IS NULL THEN 9 ELSE A.AcctType END AS AcctType,
       CASE WHEN A.AcctID IS NOT NULL THEN A.LevelCode WHEN D.AcctID < 0 THEN CAST(0 - D.AcctID AS nvarchar(12))
            ELSE 'Z' END AS LevelCode,
       CASE WHEN A.AcctID IS NULL THEN 0 ELSE A.Levels END AS Levels,
       CASE WHEN A.AcctID IS NULL THEN 0 ELSE A.IsNode END AS IsNode,
       A.Frozen, A.QtyEnter, A.IsCashFlow, A.CurrCode AS AcctCurrCode, A.ACItemFormat, A.DC AS AcctDC,
       ISNULL(C.CurrName, D.CurrCode) AS CurrName, C.DeciDigit, C.FormatStr,
       U.UMName
FROM #TAcctDaily D
LEFT JOIN T0102010 A ON A.AcctID = D.AcctID
LEFT JOIN (SELECT UMCode, MAX(UMName) AS UMName FROM T0100045 GROUP BY UMCode) U ON U.UMCode = A.UMCode
LEFT JOIN T0100035 C ON C.CurrCode = D.CurrCode
