-- rights: 2092
-- reads: T0100000, T0102000, T0102010, T0211007
-- Profit statement, year-to-date movement set: the amounts entered for the
-- year before the GL start (T0211007 of the start period: YearCredit −
-- Credit for accounts of direction "C", YearDebit − Debit for the others,
-- with their quantities, all currencies in the system currency) added to
-- #TAcctCollect, to every account with its descendants' amounts, to the
-- account type rows and the total, when BeginPeriod lies in the year of
-- the GL start. Rows for accounts without a line are added.
IF OBJECT_ID('tempdb..#TFinYearLJ') IS NOT NULL DROP TABLE #TFinYearLJ
CREATE TABLE #TFinYearLJ (AcctID int NOT NULL, Debit numeric(19,6) NULL, Credit numeric(19,6) NULL,
    DebitQty numeric(19,6) NULL, CreditQty numeric(19,6) NULL)
INSERT INTO #TFinYearLJ (AcctID, Debit, Credit, DebitQty, CreditQty)
SELECT P.AcctID,
    ROUND(SUM(CASE WHEN A.DC = 'C' THEN 0 ELSE ISNULL(P.YearDebit, 0) - ISNULL(P.Debit, 0) END), 6),
    ROUND(SUM(CASE WHEN A.DC = 'C' THEN ISNULL(P.YearCredit, 0) - ISNULL(P.Credit, 0) ELSE 0 END), 6),
    ROUND(SUM(CASE WHEN A.DC = 'C' THEN 0 ELSE ISNULL(P.YearDebitQty, 0) - ISNULL(P.DebitQty, 0) END), 6),
    ROUND(SUM(CASE WHEN A.DC = 'C' THEN ISNULL(P.YearCreditQty, 0) - ISNULL(P.CreditQty, 0) ELSE 0 END), 6)
FROM T0211007 P
INNER JOIN T0102010 A ON A.AcctID = P.AcctID
INNER JOIN T0100000 O ON O.DefID = 1 AND O.GLStartPeriodID = P.PeriodID
INNER JOIN T0102000 S ON S.PeriodID = O.GLStartPeriodID
INNER JOIN T0102000 B ON B.PeriodID = @BeginPeriod AND B.[Year] = S.[Year]
WHERE P.DataType = 0
GROUP BY P.AcctID
@Ancestors
IF OBJECT_ID('tempdb..#TFinYearLJUp') IS NOT NULL DROP TABLE #TFinYearLJUp
CREATE TABLE #TFinYearLJUp (RowID nvarchar(64) NOT NULL, AcctID int NOT NULL, Debit numeric(19,6) NULL, Credit numeric(19,6) NULL,
    DebitQty numeric(19,6) NULL, CreditQty numeric(19,6) NULL)
INSERT INTO #TFinYearLJUp (RowID, AcctID, Debit, Credit, DebitQty, CreditQty)
SELECT CAST(X.AncestorID AS nvarchar(12)) + '-' + '@CurrCode', X.AncestorID,
    ROUND(SUM(Y.Debit), 6), ROUND(SUM(Y.Credit), 6), ROUND(SUM(Y.DebitQty), 6), ROUND(SUM(Y.CreditQty), 6)
FROM #TFinYearLJ Y INNER JOIN #TGLAncestor X ON X.AcctID = Y.AcctID
GROUP BY X.AncestorID
INSERT INTO #TFinYearLJUp (RowID, AcctID, Debit, Credit, DebitQty, CreditQty)
SELECT '-' + CAST(A.AcctType AS nvarchar(12)) + '-' + '@CurrCode', 0 - A.AcctType,
    ROUND(SUM(Y.Debit), 6), ROUND(SUM(Y.Credit), 6), ROUND(SUM(Y.DebitQty), 6), ROUND(SUM(Y.CreditQty), 6)
FROM #TFinYearLJ Y INNER JOIN T0102010 A ON A.AcctID = Y.AcctID
GROUP BY A.AcctType
INSERT INTO #TFinYearLJUp (RowID, AcctID, Debit, Credit, DebitQty, CreditQty)
SELECT '0-' + '@CurrCode', 0, T.Debit, T.Credit, T.DebitQty, T.CreditQty
FROM (SELECT COUNT(*) AS N, ROUND(SUM(Y.Debit), 6) AS Debit, ROUND(SUM(Y.Credit), 6) AS Credit,
        ROUND(SUM(Y.DebitQty), 6) AS DebitQty, ROUND(SUM(Y.CreditQty), 6) AS CreditQty FROM #TFinYearLJ Y) T
WHERE T.N > 0
UPDATE #TAcctCollect SET Debit = ROUND(ISNULL(#TAcctCollect.Debit, 0) + ISNULL(#TFinYearLJUp.Debit, 0), 6),
    Credit = ROUND(ISNULL(#TAcctCollect.Credit, 0) + ISNULL(#TFinYearLJUp.Credit, 0), 6),
    DebitQty = ROUND(ISNULL(#TAcctCollect.DebitQty, 0) + ISNULL(#TFinYearLJUp.DebitQty, 0), 6),
    CreditQty = ROUND(ISNULL(#TAcctCollect.CreditQty, 0) + ISNULL(#TFinYearLJUp.CreditQty, 0), 6)
FROM #TFinYearLJUp WHERE #TAcctCollect.AcctID = #TFinYearLJUp.AcctID
INSERT INTO #TAcctCollect (RowID, AcctID, CurrCode, Debit, DebitFC, Credit, CreditFC, DebitQty, CreditQty, DebitCount, CreditCount)
SELECT U.RowID, U.AcctID, '@CurrCode', U.Debit, 0, U.Credit, 0, U.DebitQty, U.CreditQty, 0, 0
FROM #TFinYearLJUp U WHERE NOT EXISTS (SELECT 1 FROM #TAcctCollect C WHERE C.AcctID = U.AcctID)
DROP TABLE #TFinYearLJUp
DROP TABLE #TFinYearLJ
DROP TABLE #TGLAncestor
DROP TABLE #TGLCodeLen
