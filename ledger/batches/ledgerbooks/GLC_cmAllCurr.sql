-- rights: 2063
-- reads: T0100000, T0100035, T0100045, T0102000, T0102010, T0210100, T0210120, T0211007
-- Multi-column detailed ledger, batch 3: the ledger of one layout in all
-- currencies together (amounts in the system currency).
-- The columns (#TGLCoteCol: column number, account) are written by the
-- client in the layout's order. Each account of the chart lies in the
-- column of its nearest column ancestor: the column account of its type
-- whose LevelCode begins its own and is the longest such (the account
-- itself when it is a column), so a nested column account takes its
-- subtree out of the outer column. #TGLCoteAcct maps account to column
-- once; every balance row and line then joins it by one look-up.
DECLARE @GLNowPeriodID int, @LastClosed int
SELECT @GLNowPeriodID = ISNULL(GLNowPeriodID, 0) FROM T0100000 WHERE DefID = 1
SELECT @LastClosed = @GLNowPeriodID - 1
IF @LastClosed > @BeginPeriod SELECT @LastClosed = @BeginPeriod
-- Each column's row carries its account's type and level code (a column
-- whose account is not in the chart has none), so the subtree match below
-- pairs the chart with the few columns only: joined to the chart first, a
-- planner that takes the unanalysed session table for thousands of rows
-- paired the whole chart with itself (a million collated compares).
IF OBJECT_ID('tempdb..#TGLCoteCol') IS NOT NULL DROP TABLE #TGLCoteCol
CREATE TABLE #TGLCoteCol (ColNo int NOT NULL, AcctID int NOT NULL, AcctType int NOT NULL, LevelCode nvarchar(200) NULL)
@ColumnRows
IF OBJECT_ID('tempdb..#TGLCoteHit') IS NOT NULL DROP TABLE #TGLCoteHit
CREATE TABLE #TGLCoteHit (AcctID int NOT NULL, ColNo int NOT NULL, CodeLen int NOT NULL)
INSERT INTO #TGLCoteHit (AcctID, ColNo, CodeLen)
SELECT A.AcctID, C.ColNo, LEN(C.LevelCode) FROM #TGLCoteCol C
INNER JOIN T0102010 A ON A.AcctType = C.AcctType AND SUBSTRING(A.LevelCode, 1, LEN(C.LevelCode)) = C.LevelCode
IF OBJECT_ID('tempdb..#TGLCoteAcct') IS NOT NULL DROP TABLE #TGLCoteAcct
CREATE TABLE #TGLCoteAcct (AcctID int NOT NULL, ColNo int NOT NULL)
INSERT INTO #TGLCoteAcct (AcctID, ColNo)
SELECT H.AcctID, H.ColNo FROM #TGLCoteHit H
INNER JOIN (SELECT AcctID, MAX(CodeLen) AS CodeLen FROM #TGLCoteHit GROUP BY AcctID) N
    ON N.AcctID = H.AcctID AND N.CodeLen = H.CodeLen
CREATE INDEX IX_TGLCoteAcct ON #TGLCoteAcct (AcctID)
-- The transfer (Kind 1) and excluded (Kind 2) account codes, written by the
-- client as quoted texts: the accounts with exactly that code and their
-- subtrees (same type, LevelCode prefix); then the vouchers of the range
-- with a line on one of them, found through the lines' account index.
IF OBJECT_ID('tempdb..#TGLCoteCode') IS NOT NULL DROP TABLE #TGLCoteCode
CREATE TABLE #TGLCoteCode (Kind int NOT NULL, AcctCode nvarchar(60) NOT NULL)
@CodeRows
-- The code accounts' types and level codes first, for the same reason as
-- the columns'.
IF OBJECT_ID('tempdb..#TGLCoteRoot') IS NOT NULL DROP TABLE #TGLCoteRoot
CREATE TABLE #TGLCoteRoot (Kind int NOT NULL, AcctType int NOT NULL, LevelCode nvarchar(200) NULL)
INSERT INTO #TGLCoteRoot (Kind, AcctType, LevelCode)
SELECT K.Kind, U.AcctType, U.LevelCode FROM #TGLCoteCode K
INNER JOIN T0102010 U ON U.AcctCode = K.AcctCode
IF OBJECT_ID('tempdb..#TGLCoteMark') IS NOT NULL DROP TABLE #TGLCoteMark
CREATE TABLE #TGLCoteMark (Kind int NOT NULL, AcctID int NOT NULL)
INSERT INTO #TGLCoteMark (Kind, AcctID)
SELECT DISTINCT R.Kind, A.AcctID FROM #TGLCoteRoot R
INNER JOIN T0102010 A ON A.AcctType = R.AcctType AND SUBSTRING(A.LevelCode, 1, LEN(R.LevelCode)) = R.LevelCode
IF OBJECT_ID('tempdb..#TGLCoteDocMark') IS NOT NULL DROP TABLE #TGLCoteDocMark
CREATE TABLE #TGLCoteDocMark (Kind int NOT NULL, DocEntry int NOT NULL)
INSERT INTO #TGLCoteDocMark (Kind, DocEntry)
SELECT DISTINCT M.Kind, L.DocEntry FROM #TGLCoteMark M
INNER JOIN T0210120 L ON L.ItAcctID = M.AcctID
INNER JOIN T0210100 H ON H.DocEntry = L.DocEntry
WHERE H.PeriodID >= @BeginPeriod AND H.PeriodID <= @EndPeriod
CREATE INDEX IX_TGLCoteDocMark ON #TGLCoteDocMark (DocEntry, Kind)
-- The balance rows of the begin period in every currency: stored in
-- T0211007 when the period is closed, else the simulated posting's row
-- (#TGLTempPost of batch 2).
IF OBJECT_ID('tempdb..#TGLBalancePost') IS NOT NULL DROP TABLE #TGLBalancePost
CREATE TABLE #TGLBalancePost (AcctID int NOT NULL, InitBalanceQty numeric(19,6) NULL, InitBalance numeric(19,6) NULL,
    InitBalanceFC numeric(19,6) NULL)
IF @BeginPeriod <= @LastClosed INSERT INTO #TGLBalancePost (AcctID, InitBalanceQty, InitBalance, InitBalanceFC)
    SELECT P.AcctID, P.InitBalanceQty, P.InitBalance, P.InitBalanceFC FROM T0211007 P
    WHERE P.DataType = 0 AND P.PeriodID = @BeginPeriod
IF @BeginPeriod > @LastClosed INSERT INTO #TGLBalancePost (AcctID, InitBalanceQty, InitBalance, InitBalanceFC)
    SELECT P.AcctID, P.InitBalanceQty, P.InitBalance, P.InitBalanceFC FROM #TGLTempPost P WHERE P.PeriodID = @BeginPeriod
-- The opening of each column: the balances of the accounts it covers.
IF OBJECT_ID('tempdb..#TGLCoteOpen') IS NOT NULL DROP TABLE #TGLCoteOpen
CREATE TABLE #TGLCoteOpen (ColNo int NOT NULL, InitBalanceQty numeric(19,6) NULL, InitBalance numeric(19,6) NULL,
    InitBalanceFC numeric(19,6) NULL)
INSERT INTO #TGLCoteOpen (ColNo, InitBalanceQty, InitBalance, InitBalanceFC)
SELECT M.ColNo, ROUND(SUM(ISNULL(B.InitBalanceQty, 0)), 6), ROUND(SUM(ISNULL(B.InitBalance, 0)), 6),
    ROUND(SUM(ISNULL(B.InitBalanceFC, 0)), 6)
FROM #TGLBalancePost B INNER JOIN #TGLCoteAcct M ON M.AcctID = B.AcctID
GROUP BY M.ColNo
@ResultTable
-- The opening row: the openings of every covered account added up; the
-- columns' amounts follow.
INSERT INTO #TGLCoteDetailed
SELECT NULL, NULL, 0, 0, NULL, '0', 0, 0, '期初余额', '@CurrCode', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
    ROUND(SUM(ISNULL(O.InitBalanceQty, 0)), 6), NULL, 'D', ROUND(SUM(ISNULL(O.InitBalance, 0)), 6),
    ROUND(SUM(ISNULL(O.InitBalanceFC, 0)), 6), NULL, NULL, NULL, NULL, NULL, NULL,
    (SELECT CU.DeciDigit FROM T0100035 CU WHERE CU.CurrCode = '@CurrCode'),
    (SELECT CU.FormatStr FROM T0100035 CU WHERE CU.CurrCode = '@CurrCode') @FieldsNull
FROM #TGLCoteOpen O
@UpdateInit
-- One row per line of the range on a covered account with its voucher's
-- date, number and period, the period's number and name, the unit's name
-- and the currency's display format (written here, where the lines are
-- joined anyway, so the read joins nothing to its wide rows), its amount
-- in its column on the column's side; a voucher with a line on an excluded
-- account is left out, one with a line on a transfer account marked.
INSERT INTO #TGLCoteDetailed
SELECT H.DocDate, H.DocIndex, L.DocEntry, L.DocIt, H.DocSNum,
    CAST(L.DocEntry AS nvarchar(12)) + '-' + CAST(L.DocIt AS nvarchar(12)), L.ItAcctID,
    CASE WHEN EXISTS (SELECT 1 FROM #TGLCoteDocMark S WHERE S.DocEntry = L.DocEntry AND S.Kind = 1) THEN 1 ELSE 0 END,
    L.ItExplanation, L.ItCur, L.UMCode,
    CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN L.Qty ELSE NULL END, L.ItDebit, L.ItDebitFC,
    CASE WHEN ISNULL(L.ItCredit, 0) <> 0 THEN L.Qty ELSE NULL END, L.ItCredit, L.ItCreditFC,
    NULL, NULL, 'D', NULL, NULL, MONTH(H.DocDate), DAY(H.DocDate), H.PeriodID,
    P.[No], P.PeriodName, UM.UMName, CU.DeciDigit, CU.FormatStr
    @UpdateItems
FROM T0210100 H INNER JOIN T0210120 L ON L.DocEntry = H.DocEntry
INNER JOIN #TGLCoteAcct M ON M.AcctID = L.ItAcctID
LEFT JOIN T0102000 P ON P.PeriodID = H.PeriodID
LEFT JOIN T0100045 UM ON UM.UMCode = L.UMCode
LEFT JOIN T0100035 CU ON CU.CurrCode = L.ItCur
WHERE H.PeriodID >= @BeginPeriod AND H.PeriodID <= @EndPeriod AND ISNULL(H.DocStatus, '') <> 'CA' @DueWhere
    AND NOT EXISTS (SELECT 1 FROM #TGLCoteDocMark X WHERE X.DocEntry = H.DocEntry AND X.Kind = 2)
DROP TABLE #TGLCoteCol
DROP TABLE #TGLCoteHit
DROP TABLE #TGLCoteAcct
DROP TABLE #TGLCoteCode
DROP TABLE #TGLCoteRoot
DROP TABLE #TGLCoteMark
DROP TABLE #TGLCoteDocMark
DROP TABLE #TGLCoteOpen
DROP TABLE #TGLBalancePost
IF OBJECT_ID('tempdb..#TGLTempPost') IS NOT NULL DROP TABLE #TGLTempPost
