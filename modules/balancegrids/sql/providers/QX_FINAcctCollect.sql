-- SysTag: QX
-- SqlTag: FINAcctCollect
-- rights: 2075, 2091, 2092, 2093, 2095 | guarded
-- reads: T0100035, T0102010, T0210100, T0210120, T0211007, T0211009

-- The rows of the account summary: the session table #TAcctCollect, which
-- the summary's batch (modules/balancegrids/batches/COL_*.sql) drops,
-- creates and fills before it is read, with the account's attributes and
-- the row currency's display format. Type rows (AcctID < 0) and the total
-- row (AcctID 0) have no account: no AcctCode, Levels 0, not a leaf; a
-- type row sorts after the accounts of its type (AcctType the type,
-- LevelCode after every code), the total row last. AcctDC is the account's
-- normal side. The tables listed under "reads" are those the batch reads.
SELECT C.RowID, C.AcctID, C.CurrCode, C.Debit, C.DebitFC, C.Credit, C.CreditFC, C.DebitQty, C.DebitPrice, C.CreditQty,
       C.CreditPrice, C.DebitCount, C.CreditCount, C.NullString,
       A.AcctCode, A.AcctName, A.FullName, A.DC AS AcctDC,
       CASE WHEN C.AcctID > 0 THEN A.AcctType WHEN C.AcctID < 0 THEN 0 - C.AcctID ELSE 99999 END AS AcctType,
       CASE WHEN C.AcctID > 0 THEN A.LevelCode ELSE 'ZZZZZZZZ' END AS LevelCode,
       ISNULL(A.Levels, 0) AS Levels, ISNULL(A.IsNode, 0) AS IsNode, ISNULL(A.Frozen, 0) AS Frozen,
       F.FormatStr
FROM #TAcctCollect C
LEFT JOIN T0102010 A ON A.AcctID = C.AcctID
LEFT JOIN T0100035 F ON F.CurrCode = C.CurrCode
