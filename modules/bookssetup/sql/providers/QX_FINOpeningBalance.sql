-- SysTag: QX
-- SqlTag: FINOpeningBalance
-- rights: 2003 | guarded
-- reads: T0100000, T0100035, T0100045, T0102000, T0102010, T0210100, T0210120, T0211007, T0211008, T0211018
-- writes: T0211007, T0211008, T0211018, T0211019

-- The opening balance entry's rows: the session table #TInitBalance, which
-- the entry's batches (modules/bookssetup/batches/OB_*.sql) drop, build
-- and fill before it is read, with the row account's attributes and the
-- row currency's name and display format. The type and total rows of the
-- consolidated view (AcctID <= 0) carry no account fields but their type
-- (the total 9999) and an empty LevelCode, so that "ORDER BY AcctType,
-- LevelCode" puts each type row before its accounts and the total last
-- (LevelCode in the order of its bytes on both backends: on SQLite the
-- CASE carries no collation, on PostgreSQL BINARY_TEXT spares the sort an
-- ICU comparison of every pair; a level code is digits and dots, which the
-- case-blind rule orders as their bytes, '' first). The two sort keys are
-- the first columns: PostgreSQL's sort compares the level code whenever
-- the types tie (every pair of accounts of one type) and takes it from the
-- row it holds, where a column after the nullable amounts is found only by
-- walking every column before it (the read of 5 000 rows: ~17 -> ~12.5
-- ms); the client finds its fields by name. The
-- unit's name is joined by its key (a subquery per row cost more than the
-- rest of the join). The currency is joined through the row currencies'
-- distinct bytes (C: each text of #TInitBalance's CurrCode, byte for byte,
-- with the currency rows equal to it under the column's case-blind rule):
-- a row finds by its bytes the same currency rows as by the rule, since
-- texts of the same bytes are equal under it (a NULL finds none either
-- way). PostgreSQL then hashes each row's currency as bytes and compares
-- under the rule once per distinct text, where the join on the rule made
-- an ICU sort key of every row's currency (5 000 rows: ~2.8 -> ~1.4 ms in
-- psql); SQLite keeps the rule in BINARY_TEXT and groups the few texts.
-- The balance tables are declared writable under
-- 2003 for the entry's save and clear batches, and read by them, and so
-- is the version of the stored rows (T0211019) the save gives out (read
-- by every session: QX_FINOpeningBalanceVersion).
SELECT CASE WHEN B.AcctID < 0 THEN 0 - B.AcctID WHEN B.AcctID = 0 THEN 9999 ELSE A.AcctType END AS AcctType,
       CASE WHEN B.AcctID <= 0 THEN '' ELSE BINARY_TEXT(A.LevelCode) END AS LevelCode,
       B.RowID, B.AcctID, B.CurrCode,
       B.InitBalanceQty, B.InitBalance, B.InitBalanceFC, B.InitBalancePrice, B.InitDC,
       B.DebitQty, B.Debit, B.DebitFC, B.CreditQty, B.Credit, B.CreditFC,
       B.YearDebitQty, B.YearDebit, B.YearDebitFC, B.YearCreditQty, B.YearCredit, B.YearCreditFC,
       B.BalanceQty, B.Balance, B.BalanceFC, B.BalancePrice, B.DC,
       A.Levels, A.AcctCode, A.AcctName, A.FullName, A.ACItemDesc, A.ACItemFormat, A.DC AS AcctDC,
       A.IsNode, A.Frozen, A.QtyEnter, A.IsCashFlow, A.CurrCode AS AcctCurrCode,
       CAST(U.UMName AS nvarchar(16)) AS UMName,
       C.CurrName, C.DeciDigit, C.FormatStr
FROM #TInitBalance B
LEFT JOIN T0102010 A ON A.AcctID = B.AcctID AND B.AcctID > 0
LEFT JOIN T0100045 U ON U.UMCode = A.UMCode
LEFT JOIN (SELECT D.CurrKey, C.CurrName, C.DeciDigit, C.FormatStr
    FROM (SELECT DISTINCT BINARY_TEXT(CurrCode) AS CurrKey FROM #TInitBalance) D
    INNER JOIN T0100035 C ON C.CurrCode = CAST(D.CurrKey AS nvarchar(8))) C ON C.CurrKey = BINARY_TEXT(B.CurrCode)
