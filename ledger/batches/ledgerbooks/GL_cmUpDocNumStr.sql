-- rights: 2061
-- reads: T0000030, T0102010, T0210120
-- General ledger, batch 2: the voucher numbers of every period row
-- (DataType 3) of #TGLBalance, e.g. "记1~25、收3", into #TGLBalanceNUMText
-- (account, period, text), which batch 3 writes into the rows as it
-- inserts them. Only the vouchers whose lines the row counts: posted ones,
-- unposted ones of the open periods when DueWhere is empty
-- ("包含未登帐凭证"), never cancelled ones; lines of the row's currency
-- (LineCurr) and of the accounts AcctWhere keeps, of the row's account or
-- one of its descendants (#TGLAncestor as in batch 3).
-- A number of ASCII digits (at most nine) counts as a whole number: each
-- voucher word gives the range of its smallest and largest whole number;
-- any other number is listed as written after its word's range. The pieces
-- of a row are numbered in word order and joined pairwise, 1+2, 3+4, …,
-- then 1-2 with 3-4 and so on (JoinPieces: eight rounds join 256 pieces, more
-- than 256 characters hold); the text is cut at 256 characters. The texts
-- are written in the batch's last statement: a batch that fails before it
-- leaves no texts (batch 3 then writes the rows without numbers).
IF OBJECT_ID('tempdb..#TGLBalanceNUMText') IS NOT NULL DROP TABLE #TGLBalanceNUMText
IF OBJECT_ID('tempdb..#TGLBalanceNUMDoc') IS NOT NULL DROP TABLE #TGLBalanceNUMDoc
IF OBJECT_ID('tempdb..#TGLBalanceNUMPiece') IS NOT NULL DROP TABLE #TGLBalanceNUMPiece
@Ancestors
-- The numbers per line account, period and word before the roll-up: the
-- range of the whole numbers, each other number once, of the lines of the
-- accounts the condition keeps. The vouchers the rows count and their
-- numbers are batch 1's #TGLBalanceNUMHead (tested once per voucher; on
-- PostgreSQL made only when a read below that takes them runs). The
-- moving vouchers' numbers come from batch 1's line groups (#TGLLineGroup:
-- of an account whose lines have the row's currency only, GroupCurr; the
-- lines of that currency of an account with several are read again,
-- MixedLines); the posted vouchers' are read from their lines here, grouped
-- by the account and batch 1's key (GroupKey) where the voucher has one,
-- from the heads by the line key (CROSS JOIN keeps that order on SQLite:
-- otherwise it scans every line of the account index, all years, and
-- probes the heads). With one currency those groups are kept for the
-- accounts whose lines all have it (PostedCurr), not tested line by line:
-- the lines of that currency of an account with several are MixedLines'
-- (posted and moving alike). The posted vouchers without a key keep the
-- test per line (LineCurr). Without an account condition the groups of
-- every account are kept (@GroupAccts empty, as AcctLines): an account
-- outside the chart has no row in #TGLAncestor, through which every text
-- below is carried up, so its numbers reach no row either way (PostgreSQL,
-- 16 800 groups: one chart probe each, ~8 of 15 ms for the statement).
CREATE TABLE #TGLBalanceNUMDoc (ItAcctID int NOT NULL, PeriodID int NOT NULL, NumCa int NULL, MinDocNum int NULL,
    MaxDocNum int NULL, DocNum nvarchar(30) NULL)
INSERT INTO #TGLBalanceNUMDoc (ItAcctID, PeriodID, NumCa, MinDocNum, MaxDocNum, DocNum)
SELECT G.AcctID, G.PeriodID, G.NumCa, G.MinDocNum, G.MaxDocNum, G.OddNum
FROM #TGLLineGroup G
WHERE (G.MinDocNum IS NOT NULL OR G.OddNum IS NOT NULL) @GroupCurr
    @GroupAccts
@MixedLines
-- What the posted heads that count hold (batch 1's #TGLHeadFacts): any
-- at all (@Posted), any without a key (@PostedKeyLess), any with a key
-- that holds no word (@PostedNoWord).
DECLARE @Posted int, @PostedKeyLess int, @PostedNoWord int
SELECT @Posted = Posted, @PostedKeyLess = PostedKeyLess, @PostedNoWord = PostedNoWord FROM #TGLHeadFacts
-- On PostgreSQL the same groups read from the voucher tables by a
-- statement that makes its table (PostedTableGroups in GLLedgerBatches.cpp:
-- read with parallel workers, which neither a read of a session table nor
-- an INSERT ... SELECT gets), then added.
--#IF POSTGRESQL
IF OBJECT_ID('tempdb..#TGLPostedGroup') IS NOT NULL DROP TABLE #TGLPostedGroup
IF @Posted > 0
    SELECT G.AcctID AS ItAcctID, CAST(G.GroupKey / @KeyStep AS int) AS PeriodID,
        CASE WHEN G.GroupKey % @KeyStep = 0 THEN NULL ELSE CAST(G.GroupKey % @KeyStep - 1 AS int) END AS NumCa,
        G.MinDocNum, G.MaxDocNum
    INTO #TGLPostedGroup
    FROM (@PostedTableGroups) G
IF @Posted > 0
    INSERT INTO #TGLBalanceNUMDoc (ItAcctID, PeriodID, NumCa, MinDocNum, MaxDocNum, DocNum)
    SELECT G.ItAcctID, G.PeriodID, G.NumCa, G.MinDocNum, G.MaxDocNum, NULL
    FROM #TGLPostedGroup G
    WHERE 1 = 1 @PostedCurr
IF OBJECT_ID('tempdb..#TGLPostedGroup') IS NOT NULL DROP TABLE #TGLPostedGroup
--#ELSE
IF @Posted > 0
    INSERT INTO #TGLBalanceNUMDoc (ItAcctID, PeriodID, NumCa, MinDocNum, MaxDocNum, DocNum)
    SELECT G.ItAcctID, CAST(G.GroupKey / @KeyStep AS int),
        CASE WHEN G.GroupKey % @KeyStep = 0 THEN NULL ELSE CAST(G.GroupKey % @KeyStep - 1 AS int) END,
        G.MinDocNum, G.MaxDocNum, NULL
    FROM (SELECT D.GroupKey, L.ItAcctID, MIN(D.WholeNum) AS MinDocNum, MAX(D.WholeNum) AS MaxDocNum
        FROM #TGLBalanceNUMHead D CROSS JOIN T0210120 L
        WHERE L.DocEntry = D.DocEntry AND D.Moves = 0 AND D.GroupKey IS NOT NULL @AcctLines
        GROUP BY L.ItAcctID, D.GroupKey) G
    WHERE 1 = 1 @PostedCurr
--#ENDIF
IF @PostedKeyLess = 1
    INSERT INTO #TGLBalanceNUMDoc (ItAcctID, PeriodID, NumCa, MinDocNum, MaxDocNum, DocNum)
    SELECT L.ItAcctID, D.PeriodID, D.NumCa, MIN(D.WholeNum), MAX(D.WholeNum), D.OddNum
    FROM T0210120 L INNER JOIN #TGLBalanceNUMHead D ON D.DocEntry = L.DocEntry
    WHERE D.Moves = 0 AND D.GroupKey IS NULL @AcctLines @LineCurr
    GROUP BY L.ItAcctID, D.PeriodID, D.NumCa, D.OddNum
-- Carried up to the row's account (itself and each ancestor; the pieces
-- of an account without a period row are left unused), one range per word
-- and each other number once, then one piece per word range or odd number,
-- numbered within the row: the grouping read by the numbering as it is
-- made, in one statement (no table of the groups between). When every
-- number is a whole one of one word (@OnePiece), each row has one piece,
-- its text: written straight from the grouping, with no numbering, no
-- pieces and no joins (SQLite, 18 000 rows: ~80 -> ~45 ms).
DECLARE @OnePiece int
SELECT @OnePiece = CASE WHEN COUNT(DocNum) = 0 AND COUNT(NumCa) = COUNT(*) AND MIN(NumCa) = MAX(NumCa) THEN 1 ELSE 0 END
FROM #TGLBalanceNUMDoc
IF @OnePiece = 0
    CREATE TABLE #TGLBalanceNUMPiece (ItAcctID int NOT NULL, PeriodID int NOT NULL, PieceNo int NOT NULL, Piece nvarchar(300) NULL)
IF @OnePiece = 0
    INSERT INTO #TGLBalanceNUMPiece (ItAcctID, PeriodID, PieceNo, Piece)
    SELECT S.ItAcctID, S.PeriodID,
        ROW_NUMBER() OVER (PARTITION BY S.ItAcctID, S.PeriodID ORDER BY S.NumCa, CASE WHEN S.DocNum IS NULL THEN 0 ELSE 1 END, S.DocNum),
        ISNULL(W.NumDesc, '') + CASE WHEN S.DocNum IS NOT NULL THEN S.DocNum
            WHEN S.MinDocNum = S.MaxDocNum THEN CAST(S.MinDocNum AS nvarchar(12))
            ELSE CAST(S.MinDocNum AS nvarchar(12)) + '~' + CAST(S.MaxDocNum AS nvarchar(12)) END
    FROM (SELECT X.AncestorID AS ItAcctID, D.PeriodID, D.NumCa, MIN(D.MinDocNum) AS MinDocNum, MAX(D.MaxDocNum) AS MaxDocNum,
            D.DocNum
        FROM #TGLBalanceNUMDoc D INNER JOIN #TGLAncestor X ON X.AcctID = D.ItAcctID
        GROUP BY X.AncestorID, D.PeriodID, D.NumCa, D.DocNum) S
    LEFT JOIN T0000030 W ON W.ObjType = 2101 AND W.NumCa = S.NumCa
-- The pairwise joins find a row's pieces by number.
IF @OnePiece = 0 CREATE INDEX IX_TGLBalanceNUMPiece ON #TGLBalanceNUMPiece (ItAcctID, PeriodID, PieceNo)
@JoinPieces
CREATE TABLE #TGLBalanceNUMText (AcctID int NOT NULL, PeriodID int NOT NULL, DocNumStr nvarchar(256) NULL)
IF @OnePiece = 1
    INSERT INTO #TGLBalanceNUMText (AcctID, PeriodID, DocNumStr)
    SELECT S.ItAcctID, S.PeriodID,
        SUBSTRING(ISNULL(W.NumDesc, '') + CASE WHEN S.MinDocNum = S.MaxDocNum THEN CAST(S.MinDocNum AS nvarchar(12))
            ELSE CAST(S.MinDocNum AS nvarchar(12)) + '~' + CAST(S.MaxDocNum AS nvarchar(12)) END, 1, 256)
    FROM (SELECT X.AncestorID AS ItAcctID, D.PeriodID, MIN(D.NumCa) AS NumCa, MIN(D.MinDocNum) AS MinDocNum,
            MAX(D.MaxDocNum) AS MaxDocNum
        FROM #TGLBalanceNUMDoc D INNER JOIN #TGLAncestor X ON X.AcctID = D.ItAcctID
        GROUP BY X.AncestorID, D.PeriodID) S
    LEFT JOIN T0000030 W ON W.ObjType = 2101 AND W.NumCa = S.NumCa
IF @OnePiece = 0
    INSERT INTO #TGLBalanceNUMText (AcctID, PeriodID, DocNumStr)
    SELECT ItAcctID, PeriodID, SUBSTRING(Piece, 1, 256) FROM #TGLBalanceNUMPiece WHERE PieceNo = 1
-- Batch 3 joins the texts to its period rows by account and period: SQLite
-- finds them by this index; PostgreSQL hashes the 18 000 texts as fast as it
-- merges them through the index, so it builds none (~5 ms).
--#IF SQLITE
CREATE INDEX IX_TGLBalanceNUMText ON #TGLBalanceNUMText (AcctID, PeriodID)
--#ENDIF
IF OBJECT_ID('tempdb..#TGLBalanceNUMHead') IS NOT NULL DROP TABLE #TGLBalanceNUMHead
IF OBJECT_ID('tempdb..#TGLHeadFacts') IS NOT NULL DROP TABLE #TGLHeadFacts
IF OBJECT_ID('tempdb..#TGLLineGroup') IS NOT NULL DROP TABLE #TGLLineGroup
IF OBJECT_ID('tempdb..#TGLAcctCur') IS NOT NULL DROP TABLE #TGLAcctCur
IF OBJECT_ID('tempdb..#TGLBalanceNUMDoc') IS NOT NULL DROP TABLE #TGLBalanceNUMDoc
IF OBJECT_ID('tempdb..#TGLBalanceNUMPiece') IS NOT NULL DROP TABLE #TGLBalanceNUMPiece
IF OBJECT_ID('tempdb..#TGLCodeLen') IS NOT NULL DROP TABLE #TGLCodeLen
IF OBJECT_ID('tempdb..#TGLAncestor') IS NOT NULL DROP TABLE #TGLAncestor
