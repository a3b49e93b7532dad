-- The general ledger's pass over the voucher lines (batch 1's PairPass):
-- one read of the lines gives the simulated posting's movement (#T_VPair)
-- and the voucher numbers of the moving vouchers (batch 2 takes them from
-- #TGLLineGroup, with the accounts' currencies of #TGLAcctCur). Placeholders are filled by GLLedgerBatches.cpp.
-- #TGLBalanceNUMHead: each voucher the ledger reads, once (MakeHeads in
-- GLLedgerBatches.cpp). Moves marks an unposted, uncancelled one from the
-- current GL period to EndPeriod (DueWhere), MovingPeriod is its period
-- (NULL for the others); a voucher counts for the numbers when it lies in
-- BeginPeriod to EndPeriod, has a number and is posted or moves. Only a
-- counting one keeps its word and number: the number as a whole number
-- where it is one (one to nine ASCII digits, tested once per voucher) or
-- else as written (OddNum), so the lines of the others fall into one group
-- per period and account with no number. GroupKey: the period and the
-- word the voucher counts with in one whole number, period * 2^31 + word
-- + 1 (+ 0 for no word), so that the lines are sorted and grouped on two
-- whole numbers (the key and the account), not four columns, here and in
-- batch 2. A voucher whose number is kept as written, or whose period or
-- word lies outside the key's range, has none; its lines are grouped by
-- the four columns.
IF OBJECT_ID('tempdb..#TGLBalanceNUMHead') IS NOT NULL DROP TABLE #TGLBalanceNUMHead
IF OBJECT_ID('tempdb..#TGLLineGroup') IS NOT NULL DROP TABLE #TGLLineGroup
IF OBJECT_ID('tempdb..#TGLAcctCur') IS NOT NULL DROP TABLE #TGLAcctCur
-- Each account's currency from the account index (its smallest and
-- largest line currency and a test for a line without one: three seeks per
-- account, not a text comparison per line): an account whose lines all
-- have one currency has it, any other with lines is Mixed (also in periods
-- where its lines have one: those are only read again by currency). An
-- account without lines has no row; one outside the chart neither, and
-- counts as Mixed. The GROUP BY (AcctID is the chart's key) keeps the
-- derived table whole: PostgreSQL would otherwise merge it into the outer
-- SELECT and seek again for every use of a value (3 MIN, 1 MAX and 2 NULL
-- tests per account instead of one each; 1 500 accounts: 40 -> 34 ms).
CREATE TABLE #TGLAcctCur (AcctID int NOT NULL PRIMARY KEY, CurrCode nvarchar(8) NULL, Mixed int NOT NULL)
INSERT INTO #TGLAcctCur (AcctID, CurrCode, Mixed)
SELECT C.AcctID, C.MinCur, CASE WHEN C.MinCur = C.MaxCur AND C.NullCur = 0 THEN 0 ELSE 1 END
FROM (SELECT A.AcctID, (SELECT MIN(L.ItCur) FROM T0210120 L WHERE L.ItAcctID = A.AcctID) AS MinCur,
        (SELECT MAX(L.ItCur) FROM T0210120 L WHERE L.ItAcctID = A.AcctID) AS MaxCur,
        CASE WHEN EXISTS (SELECT 1 FROM T0210120 L WHERE L.ItAcctID = A.AcctID AND L.ItCur IS NULL) THEN 1 ELSE 0 END
            AS NullCur
    FROM T0102010 A GROUP BY A.AcctID) C
WHERE C.MinCur IS NOT NULL OR C.NullCur = 1
-- The heads (#TGLBalanceNUMHead, MakeHeads in GLLedgerBatches.cpp). On
-- SQLite the line pass and batch 2's posted numbers read them; on
-- PostgreSQL both read the voucher tables themselves (TableGroups,
-- PostedTableGroups), so the heads are made only when a read of them will
-- run (@NeedHeads below): vouchers without a key (@KeyLess,
-- @PostedKeyLess) or, with one currency, an account whose lines have
-- several (MixedLines in batch 2; MixedNeedsHeads tests for one). That
-- saves writing and indexing a row per voucher of the range (50 000
-- heads: ~65 ms).
DECLARE @NeedHeads int
SELECT @NeedHeads = 1
--#IF SQLITE
@MakeHeads
--#ENDIF
-- What the heads hold, in one pass: any moving at all
-- (@Moving), any moving without a key (@KeyLess), whether all moving ones
-- have a key and all their keys hold one word (@OneKey, below); @NoWord:
-- any moving one with a key that holds no word (a voucher before the
-- range, without a number or without a word); the same of the posted ones
-- that count (Moves 0) for batch 2 (#TGLHeadFacts). On SQLite read from
-- the heads, on PostgreSQL from the voucher heads with the heads' own
-- columns (HeadFacts: the same rows, Moves and GroupKey as the heads get,
-- the key already NULL for a number kept as written). Each head gives its
-- Moves and the word its key holds (-1 for none; a key's word is never
-- negative); on PostgreSQL the heads are first grouped by those two, so
-- that each head's key is computed once (the derived table is merged into
-- the SELECT, and a value used by several sums was computed for each: 100
-- ms for 50 000 heads; SQLite reads the stored keys). The SELECT makes
-- the one-row table it fills (on PostgreSQL a statement that makes its
-- table reads with parallel workers).
IF OBJECT_ID('tempdb..#TGLHeadFacts') IS NOT NULL DROP TABLE #TGLHeadFacts
SELECT ISNULL(SUM(CASE WHEN G.Moves = 1 THEN G.N END), 0) AS Moving,
    CASE WHEN MAX(CASE WHEN G.Moves = 1 AND G.Word = -1 THEN 1 ELSE 0 END) = 1 THEN 1 ELSE 0 END AS KeyLess,
    CASE WHEN MAX(CASE WHEN G.Moves = 1 AND G.Word = -1 THEN 1 ELSE 0 END) = 0
        AND MIN(CASE WHEN G.Moves = 1 THEN G.Word END) = MAX(CASE WHEN G.Moves = 1 THEN G.Word END) THEN 1 ELSE 0 END
        AS OneKey,
    CASE WHEN MIN(CASE WHEN G.Moves = 1 AND G.Word >= 0 THEN G.Word END) = 0 THEN 1 ELSE 0 END AS NoWord,
    ISNULL(SUM(CASE WHEN G.Moves = 0 THEN G.N END), 0) AS Posted,
    CASE WHEN MAX(CASE WHEN G.Moves = 0 AND G.Word = -1 THEN 1 ELSE 0 END) = 1 THEN 1 ELSE 0 END AS PostedKeyLess,
    CASE WHEN MIN(CASE WHEN G.Moves = 0 AND G.Word >= 0 THEN G.Word END) = 0 THEN 1 ELSE 0 END AS PostedNoWord
INTO #TGLHeadFacts
--#IF POSTGRESQL
FROM (SELECT F.Moves, ISNULL(F.GroupKey % @KeyStep, -1) AS Word, COUNT(*) AS N FROM (@HeadFacts) F
    GROUP BY F.Moves, ISNULL(F.GroupKey % @KeyStep, -1)) G
--#ELSE
FROM (SELECT F.Moves, ISNULL(F.GroupKey % @KeyStep, -1) AS Word, 1 AS N FROM #TGLBalanceNUMHead F) G
--#ENDIF
DECLARE @Moving int, @KeyLess int, @OneKey int, @NoWord int, @PostedKeyLess int
SELECT @Moving = Moving, @KeyLess = KeyLess, @OneKey = OneKey, @NoWord = NoWord, @PostedKeyLess = PostedKeyLess
FROM #TGLHeadFacts
--#IF POSTGRESQL
SELECT @NeedHeads = 0
IF @KeyLess = 1 OR @PostedKeyLess = 1 @MixedNeedsHeads SELECT @NeedHeads = 1
@NeededHeads
--#ENDIF
-- The one read: the moving vouchers' lines, found from the heads by the
-- line key, grouped by the account and the heads' key (the whole numbers'
-- range as MIN and MAX; the account first: SQLite's sort settles most
-- comparisons on its first whole number, and the account has many more
-- values than the key); the key gives back the period and the word. The
-- lines of the vouchers without a key are grouped by period, account,
-- word and odd number. The sums stay unrounded here; the pair below rounds
-- each once. The SELECT makes the table it fills (on PostgreSQL a statement
-- that makes its table may read with parallel workers). MovingGroups is
-- one grouping or one per period of the range (GLLedgerBatches.cpp), the
-- heads of a period then found by PeriodIndex. On PostgreSQL TableGroups
-- instead: the same groups read from the voucher tables with parallel
-- workers. LineGroups is the one projection of a grouping G into
-- #TGLLineGroup's columns (kLineGroups in GLLedgerBatches.cpp).
--
-- On PostgreSQL the groups carry QtyLines, the count of their lines with
-- a quantity. Where the account set shows no quantity in the last closed
-- period (no balance, no year sum: @QtyHint 0) the groups are read without
-- the two quantity sums (TableGroupsWithoutQty: 0, and the count); the
-- groups that do have lines with a quantity then get their sums from those
-- lines alone (QtyTableGroups), so every group's sums are the ones of all
-- its lines either way. The hint only chooses the cheaper way for the
-- account set: one with quantities reads them in the one grouping.
--#IF SQLITE
@PeriodIndex
@LineGroups
INTO #TGLLineGroup
FROM (@MovingGroups) G
--#ELSE
DECLARE @QtyHint int, @LineQty int
SELECT @QtyHint = CASE WHEN EXISTS (SELECT 1 FROM T0211007 B WHERE B.PeriodID = @GLNowPeriodID - 1 AND B.DataType = 0
    AND (B.BalanceQty <> 0 OR B.YearDebitQty <> 0 OR B.YearCreditQty <> 0)) THEN 1 ELSE 0 END
IF @QtyHint = 1
    @LineGroups, G.QtyLines INTO #TGLLineGroup FROM (@TableGroups) G
IF @QtyHint = 0
    @LineGroups, G.QtyLines INTO #TGLLineGroup FROM (@TableGroupsWithoutQty) G
SELECT @LineQty = 0
IF @QtyHint = 0 AND EXISTS (SELECT 1 FROM #TGLLineGroup WHERE QtyLines > 0) SELECT @LineQty = 1
-- The quantity sums of the groups that have lines with a quantity, from
-- those lines only, by the same key: a key is one period and word (NumCa
-- NULL for none, never -1), so each group gets its own sums.
IF OBJECT_ID('tempdb..#TGLLineQty') IS NOT NULL DROP TABLE #TGLLineQty
IF @LineQty = 1
    SELECT CAST(G.GroupKey / @KeyStep AS int) AS PeriodID, G.AcctID,
        CASE WHEN G.GroupKey % @KeyStep = 0 THEN -1 ELSE CAST(G.GroupKey % @KeyStep - 1 AS int) END AS NumCa,
        G.DebitQty, G.CreditQty
    INTO #TGLLineQty
    FROM (@QtyTableGroups) G
IF @LineQty = 1
    UPDATE G SET DebitQty = Q.DebitQty, CreditQty = Q.CreditQty
    FROM #TGLLineGroup G INNER JOIN #TGLLineQty Q ON Q.PeriodID = G.PeriodID AND Q.AcctID = G.AcctID
        AND Q.NumCa = ISNULL(G.NumCa, -1)
IF OBJECT_ID('tempdb..#TGLLineQty') IS NOT NULL DROP TABLE #TGLLineQty
--#ENDIF
IF @KeyLess = 1
    INSERT INTO #TGLLineGroup (PeriodID, AcctID, NumCa, OddNum, MinDocNum, MaxDocNum,
        DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC)
    SELECT D.PeriodID, L.ItAcctID, D.NumCa, D.OddNum, MIN(D.WholeNum), MAX(D.WholeNum),
        @LineSums
    FROM #TGLBalanceNUMHead D CROSS JOIN T0210120 L
    WHERE L.DocEntry = D.DocEntry AND D.Moves = 1 AND D.GroupKey IS NULL
    GROUP BY D.PeriodID, L.ItAcctID, D.NumCa, D.OddNum
-- The movement per period and account with the account's currency (joined
-- after the grouping: no currency text in the grouping key); the pairs of a
-- Mixed account are read again by currency. When every moving voucher has
-- a key and all keys hold one word (a ledger of one voucher word, its
-- numbers whole ones), each period and account has one group (a key is one
-- period and word), which is its movement as it stands: no second grouping
-- (PostgreSQL: 16 800 groups of six numeric sums 60-69 ms).
IF @OneKey = 1
    INSERT INTO #T_VPair (PeriodID, AcctID, CurrCode, Mixed, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC)
    SELECT G.PeriodID, G.AcctID, C.CurrCode, ISNULL(C.Mixed, 1), ROUND(G.DebitQty, 6), ROUND(G.Debit, 6),
        ROUND(G.DebitFC, 6), ROUND(G.CreditQty, 6), ROUND(G.Credit, 6), ROUND(G.CreditFC, 6)
    FROM #TGLLineGroup G LEFT JOIN #TGLAcctCur C ON C.AcctID = G.AcctID
IF @OneKey = 0
    INSERT INTO #T_VPair (PeriodID, AcctID, CurrCode, Mixed, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC)
    SELECT P.PeriodID, P.AcctID, C.CurrCode, ISNULL(C.Mixed, 1), P.DebitQty, P.Debit, P.DebitFC, P.CreditQty, P.Credit,
        P.CreditFC
    FROM (SELECT PeriodID, AcctID, ROUND(SUM(DebitQty), 6) AS DebitQty, ROUND(SUM(Debit), 6) AS Debit,
            ROUND(SUM(DebitFC), 6) AS DebitFC, ROUND(SUM(CreditQty), 6) AS CreditQty, ROUND(SUM(Credit), 6) AS Credit,
            ROUND(SUM(CreditFC), 6) AS CreditFC
        FROM #TGLLineGroup GROUP BY PeriodID, AcctID) P
    LEFT JOIN #TGLAcctCur C ON C.AcctID = P.AcctID
