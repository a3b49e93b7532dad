-- The general ledger's pass over the voucher lines (batch 1's PairPass):
-- one read of the lines gives the simulated posting's movement (#T_VPair)
-- and the voucher numbers of the moving vouchers (batch 2 takes them from
-- #TGLLineGroup). Placeholders are filled by GLLedgerBatches.cpp.
-- #TGLBalanceNUMHead: each voucher the ledger reads, once. Moves marks an
-- unposted, uncancelled one from the current GL period to EndPeriod
-- (DueWhere); a voucher counts for the numbers when it lies in BeginPeriod
-- to EndPeriod, has a number and is posted or moves. Only a counting one
-- keeps its word and number: the number as a whole number where it is one
-- (one to nine ASCII digits, tested once per voucher) or else as written
-- (OddNum), so the lines of the others fall into one group per period and
-- account with no number.
IF OBJECT_ID('tempdb..#TGLBalanceNUMHead') IS NOT NULL DROP TABLE #TGLBalanceNUMHead
IF OBJECT_ID('tempdb..#TGLLineGroup') IS NOT NULL DROP TABLE #TGLLineGroup
CREATE TABLE #TGLBalanceNUMHead (DocEntry int NOT NULL PRIMARY KEY, PeriodID int NOT NULL, Moves int NOT NULL,
    NumCa int NULL, DocNum nvarchar(30) NULL, WholeNum int NULL, OddNum nvarchar(30) NULL)
INSERT INTO #TGLBalanceNUMHead (DocEntry, PeriodID, Moves, NumCa, DocNum, WholeNum)
SELECT H.DocEntry, H.PeriodID, CASE WHEN H.DueTag = 0 AND H.PeriodID >= @GLNowPeriodID @DueWhere THEN 1 ELSE 0 END,
    CASE WHEN @Counts THEN H.NumCa END,
    CASE WHEN @Counts THEN H.DocNum END,
    CASE WHEN @Counts AND LEN(H.DocNum) BETWEEN 1 AND 9
        AND UNICODE(SUBSTRING(H.DocNum, 1, 1)) BETWEEN 48 AND 57
        AND (LEN(H.DocNum) < 2 OR UNICODE(SUBSTRING(H.DocNum, 2, 1)) BETWEEN 48 AND 57)
        AND (LEN(H.DocNum) < 3 OR UNICODE(SUBSTRING(H.DocNum, 3, 1)) BETWEEN 48 AND 57)
        AND (LEN(H.DocNum) < 4 OR UNICODE(SUBSTRING(H.DocNum, 4, 1)) BETWEEN 48 AND 57)
        AND (LEN(H.DocNum) < 5 OR UNICODE(SUBSTRING(H.DocNum, 5, 1)) BETWEEN 48 AND 57)
        AND (LEN(H.DocNum) < 6 OR UNICODE(SUBSTRING(H.DocNum, 6, 1)) BETWEEN 48 AND 57)
        AND (LEN(H.DocNum) < 7 OR UNICODE(SUBSTRING(H.DocNum, 7, 1)) BETWEEN 48 AND 57)
        AND (LEN(H.DocNum) < 8 OR UNICODE(SUBSTRING(H.DocNum, 8, 1)) BETWEEN 48 AND 57)
        AND (LEN(H.DocNum) < 9 OR UNICODE(SUBSTRING(H.DocNum, 9, 1)) BETWEEN 48 AND 57)
    THEN CAST(H.DocNum AS int) END
FROM T0210100 H
WHERE ISNULL(H.DocStatus, '') <> 'CA' AND H.PeriodID <= @EndPeriod
    AND ((H.DueTag = 0 AND H.PeriodID >= @GLNowPeriodID @DueWhere) OR (@Counts))
UPDATE #TGLBalanceNUMHead SET OddNum = DocNum WHERE WholeNum IS NULL AND DocNum IS NOT NULL
-- The one read: the moving vouchers' lines, found from the heads by the
-- line key, grouped by period, account, word and odd number (the whole
-- numbers' range as MIN and MAX). A group whose lines all have one currency
-- (MIN = MAX, none NULL) has it as CurrCode, else it is Mixed. The sums stay
-- unrounded here; the pair below rounds each once.
CREATE TABLE #TGLLineGroup (PeriodID int NOT NULL, AcctID int NOT NULL, NumCa int NULL, OddNum nvarchar(30) NULL,
    CurrCode nvarchar(8) NULL, Mixed int NOT NULL, MinDocNum int NULL, MaxDocNum int NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL)
INSERT INTO #TGLLineGroup (PeriodID, AcctID, NumCa, OddNum, CurrCode, Mixed, MinDocNum, MaxDocNum,
    DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC)
SELECT D.PeriodID, L.ItAcctID, D.NumCa, D.OddNum, MIN(L.ItCur),
    CASE WHEN MIN(L.ItCur) = MAX(L.ItCur) AND COUNT(L.ItCur) = COUNT(*) THEN 0 ELSE 1 END,
    MIN(D.WholeNum), MAX(D.WholeNum),
    SUM(CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END),
    SUM(ISNULL(L.ItDebit, 0)), SUM(ISNULL(L.ItDebitFC, 0)),
    SUM(CASE WHEN ISNULL(L.ItCredit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END),
    SUM(ISNULL(L.ItCredit, 0)), SUM(ISNULL(L.ItCreditFC, 0))
FROM #TGLBalanceNUMHead D CROSS JOIN T0210120 L
WHERE L.DocEntry = D.DocEntry AND D.Moves = 1
GROUP BY D.PeriodID, L.ItAcctID, D.NumCa, D.OddNum
-- The movement per period and account; a pair with several currencies
-- among its groups (or a Mixed group) is Mixed and read again by currency.
INSERT INTO #T_VPair (PeriodID, AcctID, CurrCode, Mixed, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC)
SELECT PeriodID, AcctID, MIN(CurrCode), CASE WHEN MAX(Mixed) = 0 AND MIN(CurrCode) = MAX(CurrCode) THEN 0 ELSE 1 END,
    ROUND(SUM(DebitQty), 6), ROUND(SUM(Debit), 6), ROUND(SUM(DebitFC), 6), ROUND(SUM(CreditQty), 6),
    ROUND(SUM(Credit), 6), ROUND(SUM(CreditFC), 6)
FROM #TGLLineGroup
GROUP BY PeriodID, AcctID
