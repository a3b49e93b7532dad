-- rights: 2075, 2091, 2092, 2093, 2095
-- reads: T0102010, T0210100, T0210120
-- Account summary: the voucher lines of BeginPeriod..EndPeriod summed per
-- account, rolled up into every ancestor, one row per account type and the
-- total, into #TAcctCollect. The currency mode (acctcollect::CollectText)
-- fills LineCurr (the lines of the chosen currency; empty for all
-- currencies) and EmptyTotal (one currency: the total row removed again
-- when no line was found; all currencies: nothing, the total row is always
-- there); LineFigures the quantities, prices and counts of the lines
-- (the sums-only mode: NULL, the amounts alone are read) and LineGroup
-- the grouping of the lines (per account and line currency; the sums-only
-- mode per account alone: the sums are the same, and PostgreSQL compares
-- no currency text per line). Ancestors builds #TGLAncestor (each account with itself and
-- every ancestor, by code length, no LIKE), ResultTable the empty
-- #TAcctCollect. AcctWhere is the frame's fragment on TB, TV and TA.
-- Per line: the quantity and price of a side only when its amount is not
-- 0, a count of 1 on each side whose amount is not 0 (a line with both
-- amounts counts on both). Prices are plain averages of the lines' prices.
-- #TAcctCollect_Temp holds one row per posting account and line currency
-- (per account in the sums-only mode; the currency itself is not needed
-- after the grouping); it is made by
-- SELECT … INTO and has no text column, so PostgreSQL reads the lines with
-- parallel workers.
IF OBJECT_ID('tempdb..#TAcctCollect_Temp') IS NOT NULL DROP TABLE #TAcctCollect_Temp
SELECT TB.ItAcctID AS AcctID,
    CAST(ROUND(SUM(TB.ItDebit), 6) AS numeric(19,6)) AS Debit,
    CAST(ROUND(SUM(TB.ItDebitFC), 6) AS numeric(19,6)) AS DebitFC,
    CAST(ROUND(SUM(TB.ItCredit), 6) AS numeric(19,6)) AS Credit,
    CAST(ROUND(SUM(TB.ItCreditFC), 6) AS numeric(19,6)) AS CreditFC,
    @LineFigures
INTO #TAcctCollect_Temp
FROM T0210120 TB
INNER JOIN T0102010 TA ON TA.AcctID = TB.ItAcctID
INNER JOIN T0210100 TV ON TV.DocEntry = TB.DocEntry
WHERE TV.PeriodID >= @BeginPeriod AND TV.PeriodID <= @EndPeriod AND ISNULL(TV.DocStatus, '') <> 'CA' @LineCurr @AcctWhere
GROUP BY @LineGroup
@Ancestors
@ResultTable
-- Every account with the figures of itself and its descendants.
INSERT INTO #TAcctCollect (RowID, AcctID, CurrCode, Debit, DebitFC, Credit, CreditFC, DebitQty, DebitPrice, CreditQty,
    CreditPrice, DebitCount, CreditCount)
SELECT CAST(X.AncestorID AS nvarchar(12)) + '-' + '@CurrCode', X.AncestorID, '@CurrCode',
    ROUND(SUM(T.Debit), 6), ROUND(SUM(T.DebitFC), 6), ROUND(SUM(T.Credit), 6), ROUND(SUM(T.CreditFC), 6),
    ROUND(SUM(T.DebitQty), 6), ROUND(AVG(T.DebitPrice), 6), ROUND(SUM(T.CreditQty), 6), ROUND(AVG(T.CreditPrice), 6),
    SUM(T.DebitCount), SUM(T.CreditCount)
FROM #TAcctCollect_Temp T INNER JOIN #TGLAncestor X ON X.AcctID = T.AcctID
GROUP BY X.AncestorID
-- One row per account type.
INSERT INTO #TAcctCollect (RowID, AcctID, CurrCode, Debit, DebitFC, Credit, CreditFC, DebitQty, DebitPrice, CreditQty,
    CreditPrice, DebitCount, CreditCount)
SELECT '-' + CAST(TA.AcctType AS nvarchar(12)) + '-' + '@CurrCode', 0 - TA.AcctType, '@CurrCode',
    ROUND(SUM(T.Debit), 6), ROUND(SUM(T.DebitFC), 6), ROUND(SUM(T.Credit), 6), ROUND(SUM(T.CreditFC), 6),
    ROUND(SUM(T.DebitQty), 6), ROUND(AVG(T.DebitPrice), 6), ROUND(SUM(T.CreditQty), 6), ROUND(AVG(T.CreditPrice), 6),
    SUM(T.DebitCount), SUM(T.CreditCount)
FROM #TAcctCollect_Temp T INNER JOIN T0102010 TA ON TA.AcctID = T.AcctID
GROUP BY TA.AcctType
-- The total.
INSERT INTO #TAcctCollect (RowID, AcctID, CurrCode, Debit, DebitFC, Credit, CreditFC, DebitQty, DebitPrice, CreditQty,
    CreditPrice, DebitCount, CreditCount)
SELECT '0-' + '@CurrCode', 0, '@CurrCode',
    ROUND(SUM(T.Debit), 6), ROUND(SUM(T.DebitFC), 6), ROUND(SUM(T.Credit), 6), ROUND(SUM(T.CreditFC), 6),
    ROUND(SUM(T.DebitQty), 6), ROUND(AVG(T.DebitPrice), 6), ROUND(SUM(T.CreditQty), 6), ROUND(AVG(T.CreditPrice), 6),
    SUM(T.DebitCount), SUM(T.CreditCount)
FROM #TAcctCollect_Temp T
@EmptyTotal
DROP TABLE #TAcctCollect_Temp
DROP TABLE #TGLAncestor
DROP TABLE #TGLCodeLen
