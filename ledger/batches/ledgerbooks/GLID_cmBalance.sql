-- The voucher lines of the check-item detailed ledger, written once with
-- their sort key and running balance. Each line joins its index row
-- (LineMatch: its group's, or with details hidden its collecting key's; a
-- line of no group keeps "0.") and through it the balance row whose opening
-- starts the group. The running balance is that opening (signed: credit
-- negative) plus the movement of the group's lines up to and including the
-- line, one window sum per group (RunPartition: the frame's restart keys)
-- in the lines' order (LineOrder: period, date, voucher number, voucher
-- index, voucher, line: unique within a group, so each sum ends at its own
-- line; the view's columns are the group's own and order nothing there),
-- taken over the narrow line rows into #TGLItemDetailedRun so that the sort
-- carries no more than it orders. The sums are in millionths as whole
-- numbers, exact on both backends; a group without an opening starts at 0.
-- A positive balance is "D", a negative one "C" shown as its absolute
-- value, zero "E" with the balance empty; zero quantities and foreign
-- amounts empty. The explanation is the line's own text, else its extended
-- one; a quantity counts on the side whose base amount is not 0.
IF object_id('tempdb..#TGLItemDetailedRun') IS NOT NULL DROP TABLE #TGLItemDetailedRun
CREATE TABLE #TGLItemDetailedRun (LineNo int NOT NULL PRIMARY KEY, IndexNo nvarchar(256) NULL, BalanceRowID int NULL,
    RunQty bigint NULL, RunBalance bigint NULL, RunFC bigint NULL)
INSERT INTO #TGLItemDetailedRun (LineNo, IndexNo, BalanceRowID, RunQty, RunBalance, RunFC)
SELECT L.LineNo, '0.' + ISNULL(I.IndexNo + '.1.', ''), I.BalanceRowID,
    SUM(L.MoveQty) OVER (PARTITION BY @RunPartition ORDER BY @LineOrder),
    SUM(L.MoveBalance) OVER (PARTITION BY @RunPartition ORDER BY @LineOrder),
    SUM(L.MoveFC) OVER (PARTITION BY @RunPartition ORDER BY @LineOrder)
FROM #TGLItemDetailedLine L
INNER JOIN #TGLItemDetailedKey K ON K.KeyNo = L.KeyNo
LEFT JOIN T0102010 TA ON TA.AcctID = L.AcctID
LEFT JOIN #TGLItemDetailedIndex I ON @LineMatch
-- The openings by balance row, signed, in millionths.
IF object_id('tempdb..#TGLItemDetailedOpen') IS NOT NULL DROP TABLE #TGLItemDetailedOpen
CREATE TABLE #TGLItemDetailedOpen (BalanceRowID int NOT NULL PRIMARY KEY, OpenQty bigint NULL, OpenBalance bigint NULL,
    OpenFC bigint NULL)
INSERT INTO #TGLItemDetailedOpen (BalanceRowID, OpenQty, OpenBalance, OpenFC)
SELECT RowID,
    CASE WHEN InitDC = 'C' THEN -1 ELSE 1 END * CAST(ROUND(ISNULL(InitBalanceQty, 0) * 1000000, 0) AS bigint),
    CASE WHEN InitDC = 'C' THEN -1 ELSE 1 END * CAST(ROUND(ISNULL(InitBalance, 0) * 1000000, 0) AS bigint),
    CASE WHEN InitDC = 'C' THEN -1 ELSE 1 END * CAST(ROUND(ISNULL(InitBalanceFC, 0) * 1000000, 0) AS bigint)
FROM #TGLItemBalance WHERE DataType <> -10
INSERT INTO #TGLItemDetailed (IndexNo, DataType, DocYear, DocMonth, DocDay, PeriodID, DocEntry, DocIt, DocIndex, DocDate,
    TaxDate, DocNum, NumCa, DocSNum, Explanation, CurrCode, ExchRate, Price, UMCode, PayDate, PayMethod, PayNum,
    ItemLevelCode, StatLevelCode, ItemID, ItemCode, ItemName, StatID, StatCode, StatName, ItemKey, StatKey,
    DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, BalanceQty, DC, Balance, BalanceFC, BaseRef, Maker, Ratifier,
    Checker, PurseBearer, Handler, BaseType, BaseEntry, OffsettingAcctID, AcctID, Project, SupplierID, CustomerID,
    DeptID, EmpID, PartID, POCode, OGCode, SOCode, FTCode, WHCode, DefRef1, DefRef2, DefRef3, DefRef4, DefRef5,
    DefRef6, DefRef7, DefRef8, ItDesc, OffsettingItDesc)
SELECT R.IndexNo, 0, YEAR(TD.DocDate), MONTH(TD.DocDate), DAY(TD.DocDate), TD.PeriodID, L.DocEntry, L.DocIt,
    TD.DocIndex, TD.DocDate, TD.TaxDate, TD.DocNum, TD.NumCa, TD.DocSNum,
    CASE WHEN ISNULL(TB.ItExplanation, '') = '' THEN TB.ItExExplanation ELSE TB.ItExplanation END,
    TB.ItCur, TB.ExchRate, TB.Price, TB.UMCode, TB.PayDate, TB.PayMethod, TB.PayNum, K.ItemLevelCode,
    K.StatLevelCode, K.ItemID, K.ItemCode, K.ItemName, K.StatID, K.StatCode, K.StatName, K.ItemKey, K.StatKey,
    CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.Qty END, TB.ItDebit, TB.ItDebitFC,
    CASE WHEN ISNULL(TB.ItCredit, 0) <> 0 THEN TB.Qty END, TB.ItCredit, TB.ItCreditFC,
    CASE WHEN (R.RunQty + ISNULL(O.OpenQty, 0)) = 0 THEN NULL WHEN (R.RunBalance + ISNULL(O.OpenBalance, 0)) < 0 THEN (0 - (R.RunQty + ISNULL(O.OpenQty, 0))) / 1000000.0
         ELSE (R.RunQty + ISNULL(O.OpenQty, 0)) / 1000000.0 END,
    CASE WHEN (R.RunBalance + ISNULL(O.OpenBalance, 0)) > 0 THEN 'D' WHEN (R.RunBalance + ISNULL(O.OpenBalance, 0)) < 0 THEN 'C' ELSE 'E' END,
    CASE WHEN (R.RunBalance + ISNULL(O.OpenBalance, 0)) = 0 THEN NULL WHEN (R.RunBalance + ISNULL(O.OpenBalance, 0)) < 0 THEN (0 - (R.RunBalance + ISNULL(O.OpenBalance, 0))) / 1000000.0
         ELSE (R.RunBalance + ISNULL(O.OpenBalance, 0)) / 1000000.0 END,
    CASE WHEN (R.RunFC + ISNULL(O.OpenFC, 0)) = 0 THEN NULL WHEN (R.RunBalance + ISNULL(O.OpenBalance, 0)) < 0 THEN (0 - (R.RunFC + ISNULL(O.OpenFC, 0))) / 1000000.0
         ELSE (R.RunFC + ISNULL(O.OpenFC, 0)) / 1000000.0 END,
    TD.BaseRef, TD.Maker, TD.Ratifier, TD.Checker, TD.PurseBearer, TD.Handler, TD.BaseType, TD.BaseEntry,
    TB.OffsettingAcctID, L.AcctID, L.Project, L.SupplierID, L.CustomerID, L.DeptID, L.EmpID, L.PartID, L.POCode,
    L.OGCode, L.SOCode, @LineFTCode, L.WHCode, L.DefRef1, L.DefRef2, L.DefRef3, L.DefRef4, L.DefRef5, L.DefRef6,
    L.DefRef7, L.DefRef8, TB.ItDesc, TB.OffsettingItDesc
FROM #TGLItemDetailedLine L
INNER JOIN #TGLItemDetailedKey K ON K.KeyNo = L.KeyNo
INNER JOIN #TGLItemDetailedRun R ON R.LineNo = L.LineNo
LEFT JOIN #TGLItemDetailedOpen O ON O.BalanceRowID = R.BalanceRowID
INNER JOIN T0210120 TB ON TB.DocEntry = L.DocEntry AND TB.DocIt = L.DocIt
INNER JOIN T0210100 TD ON TD.DocEntry = L.DocEntry
DROP TABLE #TGLItemDetailedRun
DROP TABLE #TGLItemDetailedOpen
DROP TABLE #TGLItemDetailedIndex
DROP TABLE #TGLItemDetailedLine
DROP TABLE #TGLItemDetailedKey
