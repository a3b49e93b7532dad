-- The general ledger's pass over the lines (in batch 1, as its PairPass):
-- the movement of the simulated posting and the voucher numbers of batch 3
-- from one read of the lines. #TGLLineHead: each voucher either counts,
-- once each, with its flags: Moves (unposted, uncancelled, current GL
-- period to EndPeriod, "包含未登帐凭证" on: the movement) and Counts
-- (BeginPeriod to EndPeriod with a number, posted or counted as Moves is:
-- the numbers), the number as a whole number where it is one (ASCII digits,
-- at most nine) or else as written (OddNum), for counted vouchers only so
-- that the others fall into one group per period and account.
IF OBJECT_ID('tempdb..#TGLLineHead') IS NOT NULL DROP TABLE #TGLLineHead
IF OBJECT_ID('tempdb..#TGLLinePass') IS NOT NULL DROP TABLE #TGLLinePass
IF OBJECT_ID('tempdb..#TGLNumKey') IS NOT NULL DROP TABLE #TGLNumKey
IF OBJECT_ID('tempdb..#TGLLineGroup') IS NOT NULL DROP TABLE #TGLLineGroup
IF OBJECT_ID('tempdb..#TGLBalanceNUMDoc') IS NOT NULL DROP TABLE #TGLBalanceNUMDoc
CREATE TABLE #TGLLineHead (DocEntry int NOT NULL PRIMARY KEY, PeriodID int NOT NULL, Moves int NOT NULL,
    Counts int NOT NULL, NumCa int NULL, DocNum nvarchar(30) NULL, WholeNum int NULL, OddNum nvarchar(30) NULL,
    NumKey int NULL)
INSERT INTO #TGLLineHead (DocEntry, PeriodID, Moves, Counts, NumCa, DocNum)
SELECT H.DocEntry, H.PeriodID,
    CASE WHEN H.DueTag = 0 AND H.PeriodID >= @GLNowPeriodID @DueWhere THEN 1 ELSE 0 END,
    CASE WHEN H.PeriodID >= @BeginPeriod AND H.DocNum IS NOT NULL
        AND (H.DueTag = 1 OR (H.PeriodID >= @GLNowPeriodID @DueWhere)) THEN 1 ELSE 0 END,
    H.NumCa, H.DocNum
FROM T0210100 H
WHERE ISNULL(H.DocStatus, '') <> 'CA' AND H.PeriodID <= @EndPeriod
    AND ((H.DueTag = 0 AND H.PeriodID >= @GLNowPeriodID @DueWhere)
        OR (H.PeriodID >= @BeginPeriod AND H.DocNum IS NOT NULL
            AND (H.DueTag = 1 OR (H.PeriodID >= @GLNowPeriodID @DueWhere))))
UPDATE #TGLLineHead SET NumCa = NULL, DocNum = NULL WHERE Counts = 0
UPDATE #TGLLineHead SET WholeNum = CASE WHEN LEN(DocNum) BETWEEN 1 AND 9
        AND UNICODE(SUBSTRING(DocNum, 1, 1)) BETWEEN 48 AND 57
        AND (LEN(DocNum) < 2 OR UNICODE(SUBSTRING(DocNum, 2, 1)) BETWEEN 48 AND 57)
        AND (LEN(DocNum) < 3 OR UNICODE(SUBSTRING(DocNum, 3, 1)) BETWEEN 48 AND 57)
        AND (LEN(DocNum) < 4 OR UNICODE(SUBSTRING(DocNum, 4, 1)) BETWEEN 48 AND 57)
        AND (LEN(DocNum) < 5 OR UNICODE(SUBSTRING(DocNum, 5, 1)) BETWEEN 48 AND 57)
        AND (LEN(DocNum) < 6 OR UNICODE(SUBSTRING(DocNum, 6, 1)) BETWEEN 48 AND 57)
        AND (LEN(DocNum) < 7 OR UNICODE(SUBSTRING(DocNum, 7, 1)) BETWEEN 48 AND 57)
        AND (LEN(DocNum) < 8 OR UNICODE(SUBSTRING(DocNum, 8, 1)) BETWEEN 48 AND 57)
        AND (LEN(DocNum) < 9 OR UNICODE(SUBSTRING(DocNum, 9, 1)) BETWEEN 48 AND 57)
    THEN CAST(DocNum AS int) END
WHERE Counts = 1
UPDATE #TGLLineHead SET OddNum = DocNum WHERE Counts = 1 AND WholeNum IS NULL
-- Each combination of the flags, word and odd number once, numbered
-- (NumKey): the read groups by three whole numbers, which sorts much
-- faster than by the six columns. The heads get their key by an equality
-- join (a NULL word or odd number matched through a flag).
CREATE TABLE #TGLNumKey (NumKey int NOT NULL, Moves int NOT NULL, Counts int NOT NULL, NumCa int NULL,
    OddNum nvarchar(30) NULL)
INSERT INTO #TGLNumKey (NumKey, Moves, Counts, NumCa, OddNum)
SELECT ROW_NUMBER() OVER (ORDER BY K.Moves, K.Counts, K.NumCa, K.OddNum), K.Moves, K.Counts, K.NumCa, K.OddNum
FROM (SELECT DISTINCT Moves, Counts, NumCa, OddNum FROM #TGLLineHead) K
UPDATE H SET NumKey = K.NumKey FROM #TGLLineHead H INNER JOIN #TGLNumKey K ON K.Moves = H.Moves
    AND K.Counts = H.Counts AND ISNULL(K.NumCa, 0) = ISNULL(H.NumCa, 0)
    AND CASE WHEN K.NumCa IS NULL THEN 1 ELSE 0 END = CASE WHEN H.NumCa IS NULL THEN 1 ELSE 0 END
    AND ISNULL(K.OddNum, '') = ISNULL(H.OddNum, '')
    AND CASE WHEN K.OddNum IS NULL THEN 1 ELSE 0 END = CASE WHEN H.OddNum IS NULL THEN 1 ELSE 0 END
-- The read of the moving vouchers, from the heads (each voucher's lines
-- are found by its key): lines grouped by period, account and key; a group whose lines all
-- have one currency (MIN = MAX, none NULL) has it as CurrCode, else it is
-- Mixed.
CREATE TABLE #TGLLineGroup (PeriodID int NOT NULL, AcctID int NOT NULL, NumKey int NOT NULL, CurrCode nvarchar(8) NULL,
    Mixed int NOT NULL, MinDocNum int NULL, MaxDocNum int NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL)
INSERT INTO #TGLLineGroup (PeriodID, AcctID, NumKey, CurrCode, Mixed, MinDocNum, MaxDocNum,
    DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC)
SELECT D.PeriodID, L.ItAcctID, D.NumKey, MIN(L.ItCur),
    CASE WHEN MIN(L.ItCur) = MAX(L.ItCur) AND COUNT(L.ItCur) = COUNT(*) THEN 0 ELSE 1 END,
    MIN(D.WholeNum), MAX(D.WholeNum),
    ROUND(SUM(CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6),
    ROUND(SUM(ISNULL(L.ItDebit, 0)), 6), ROUND(SUM(ISNULL(L.ItDebitFC, 0)), 6),
    ROUND(SUM(CASE WHEN ISNULL(L.ItCredit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6),
    ROUND(SUM(ISNULL(L.ItCredit, 0)), 6), ROUND(SUM(ISNULL(L.ItCreditFC, 0)), 6)
FROM #TGLLineHead D CROSS JOIN T0210120 L
WHERE L.DocEntry = D.DocEntry AND D.Moves = 1
GROUP BY D.PeriodID, L.ItAcctID, D.NumKey
-- The groups with their key's columns.
CREATE TABLE #TGLLinePass (PeriodID int NOT NULL, AcctID int NOT NULL, CurrCode nvarchar(8) NULL, Mixed int NOT NULL,
    Moves int NOT NULL, Counts int NOT NULL, NumCa int NULL, MinDocNum int NULL, MaxDocNum int NULL,
    DocNum nvarchar(30) NULL, DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL)
INSERT INTO #TGLLinePass (PeriodID, AcctID, CurrCode, Mixed, Moves, Counts, NumCa, MinDocNum, MaxDocNum, DocNum,
    DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC)
SELECT G.PeriodID, G.AcctID, G.CurrCode, G.Mixed, K.Moves, K.Counts, K.NumCa, G.MinDocNum, G.MaxDocNum, K.OddNum,
    G.DebitQty, G.Debit, G.DebitFC, G.CreditQty, G.Credit, G.CreditFC
FROM #TGLLineGroup G INNER JOIN #TGLNumKey K ON K.NumKey = G.NumKey
DROP TABLE #TGLLineGroup
-- The movement per period and account; a pair with several currencies
-- among its groups is Mixed and read again by the simulated posting.
INSERT INTO #T_VPair (PeriodID, AcctID, CurrCode, Mixed, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC)
SELECT PeriodID, AcctID, MIN(CurrCode), CASE WHEN MAX(Mixed) = 0 AND MIN(CurrCode) = MAX(CurrCode) THEN 0 ELSE 1 END,
    ROUND(SUM(DebitQty), 6), ROUND(SUM(Debit), 6), ROUND(SUM(DebitFC), 6), ROUND(SUM(CreditQty), 6),
    ROUND(SUM(Credit), 6), ROUND(SUM(CreditFC), 6)
FROM #TGLLinePass WHERE Moves = 1
GROUP BY PeriodID, AcctID
-- The numbers per line account, period and word (batch 3 rolls them up):
-- the range of the whole numbers, each other number once; lines of the
-- accounts AcctWhere keeps and of the row's currency (PassCurr; a Mixed
-- group's lines of that currency are read again, PassMixed).
CREATE TABLE #TGLBalanceNUMDoc (ItAcctID int NOT NULL, PeriodID int NOT NULL, NumCa int NULL, MinDocNum int NULL,
    MaxDocNum int NULL, DocNum nvarchar(30) NULL)
INSERT INTO #TGLBalanceNUMDoc (ItAcctID, PeriodID, NumCa, MinDocNum, MaxDocNum, DocNum)
SELECT P.AcctID, P.PeriodID, P.NumCa, MIN(P.MinDocNum), MAX(P.MaxDocNum), P.DocNum
FROM #TGLLinePass P
WHERE P.Counts = 1 AND P.AcctID IN (SELECT TA.AcctID FROM T0102010 TA WHERE 1 = 1 @AcctWhere) @PassCurr
GROUP BY P.AcctID, P.PeriodID, P.NumCa, P.DocNum
@PassMixed
-- The vouchers that count for the numbers only (posted ones): their lines of
-- the row's currency (LineCurr) found through the account index, no
-- movement summed.
IF EXISTS (SELECT 1 FROM #TGLLineHead WHERE Moves = 0)
    INSERT INTO #TGLBalanceNUMDoc (ItAcctID, PeriodID, NumCa, MinDocNum, MaxDocNum, DocNum)
    SELECT L.ItAcctID, D.PeriodID, D.NumCa, MIN(D.WholeNum), MAX(D.WholeNum), D.OddNum
    FROM T0210120 L INNER JOIN #TGLLineHead D ON D.DocEntry = L.DocEntry
    WHERE D.Moves = 0 AND L.ItAcctID IN (SELECT TA.AcctID FROM T0102010 TA WHERE 1 = 1 @AcctWhere) @LineCurr
    GROUP BY L.ItAcctID, D.PeriodID, D.NumCa, D.OddNum
DROP TABLE #TGLLinePass
DROP TABLE #TGLLineHead
DROP TABLE #TGLNumKey
