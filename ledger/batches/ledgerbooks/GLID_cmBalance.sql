-- The voucher lines of the check-item detailed ledger, written once with
-- their sort key and running balance. Each line joins its index row
-- (LineMatch: its group's, or with details hidden its collecting key's; a
-- line of no group keeps "0.") and through it the balance row whose opening
-- starts the group. The running balance is that opening (signed: credit
-- negative) plus the movement of the group's lines up to and including the
-- line, one window sum per group (RunPartition: the frame's restart keys)
-- in the lines' order (LineOrder: period, date, voucher number, voucher
-- index, voucher, line: unique within a group, so each sum ends at its own
-- line, summed over the rows up to it: ROWS, no peers to look for; the
-- view's columns are the group's own and order nothing there),
-- taken over the narrow line rows into #TGLItemDetailedRun so that the sort
-- carries no more than it orders, each with its group's opening added. The sums are in millionths as whole
-- numbers, exact on both backends; a group without an opening starts at 0.
-- A positive balance is "D", a negative one "C" shown as its absolute
-- value, zero "E" with the balance empty; zero quantities and foreign
-- amounts empty. The explanation is the line's own text, else its extended
-- one; a quantity counts on the side whose base amount is not 0.
-- The codes and names of every check item of the key rows, looked up once
-- per key row (not per line), for the read: the lines carry their KeyNo.
INSERT INTO #TGLItemDetailedName (KeyNo, DeptCode, DeptName, EmpCode, EmpName, CustCode, CustName, SuppCode, SuppName,
    WHName, PartCode, PartDesc, ProjCode, ProjTitle, DefRef1Code, DefRef2Code, DefRef3Code, DefRef4Code, DefRef5Code,
    DefRef6Code, DefRef7Code, DefRef8Code, DefRef1Name, DefRef2Name, DefRef3Name, DefRef4Name, DefRef5Name,
    DefRef6Name, DefRef7Name, DefRef8Name)
SELECT K.KeyNo, DP.DeptCode, DP.DeptName, EM.EmpCode, EM.EmpName, CS.CustCode, CS.CustName, SP.SuppCode, SP.SuppName,
    WH.WHName, PT.PartCode, PT.PartDesc, PJ.ProjCode, PJ.ProjTitle, V1.DacvCode, V2.DacvCode, V3.DacvCode, V4.DacvCode,
    V5.DacvCode, V6.DacvCode, V7.DacvCode, V8.DacvCode, V1.DacvName, V2.DacvName, V3.DacvName, V4.DacvName,
    V5.DacvName, V6.DacvName, V7.DacvName, V8.DacvName
FROM #TGLItemDetailedKey K
LEFT JOIN T0100020 DP ON DP.DeptID = K.DeptID
LEFT JOIN T0100025 EM ON EM.EmpID = K.EmpID
LEFT JOIN T0108010 CS ON CS.CustomerID = K.CustomerID
LEFT JOIN T0103010 SP ON SP.SupplierID = K.SupplierID
LEFT JOIN T0100030 WH ON WH.FTCode = ISNULL(K.FTCode, '') AND WH.WHCode = K.WHCode
LEFT JOIN T0101010 PT ON PT.PartID = K.PartID
LEFT JOIN T0100048 PJ ON CAST(PJ.Project AS nvarchar(30)) = K.Project
LEFT JOIN T0102055 V1 ON V1.DacvID = K.DefRef1
LEFT JOIN T0102055 V2 ON V2.DacvID = K.DefRef2
LEFT JOIN T0102055 V3 ON V3.DacvID = K.DefRef3
LEFT JOIN T0102055 V4 ON V4.DacvID = K.DefRef4
LEFT JOIN T0102055 V5 ON V5.DacvID = K.DefRef5
LEFT JOIN T0102055 V6 ON V6.DacvID = K.DefRef6
LEFT JOIN T0102055 V7 ON V7.DacvID = K.DefRef7
LEFT JOIN T0102055 V8 ON V8.DacvID = K.DefRef8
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
IF object_id('tempdb..#TGLItemDetailedRun') IS NOT NULL DROP TABLE #TGLItemDetailedRun
CREATE TABLE #TGLItemDetailedRun (LineNo int NOT NULL PRIMARY KEY, IndexNo nvarchar(256) NULL, BalanceRowID int NULL,
    RunQty bigint NULL, RunBalance bigint NULL, RunFC bigint NULL)
INSERT INTO #TGLItemDetailedRun (LineNo, IndexNo, BalanceRowID, RunQty, RunBalance, RunFC)
SELECT L.LineNo, '0.' + ISNULL(I.IndexNo + '.1.', ''), I.BalanceRowID,
    SUM(L.MoveQty) OVER (PARTITION BY @RunPartition ORDER BY @LineOrder ROWS UNBOUNDED PRECEDING) + ISNULL(O.OpenQty, 0),
    SUM(L.MoveBalance) OVER (PARTITION BY @RunPartition ORDER BY @LineOrder ROWS UNBOUNDED PRECEDING) + ISNULL(O.OpenBalance, 0),
    SUM(L.MoveFC) OVER (PARTITION BY @RunPartition ORDER BY @LineOrder ROWS UNBOUNDED PRECEDING) + ISNULL(O.OpenFC, 0)
FROM #TGLItemDetailedLine L
INNER JOIN #TGLItemDetailedKey K ON K.KeyNo = L.KeyNo
LEFT JOIN T0102010 TA ON TA.AcctID = L.AcctID
LEFT JOIN #TGLItemDetailedIndex I ON @LineMatch
LEFT JOIN #TGLItemDetailedOpen O ON O.BalanceRowID = I.BalanceRowID
INSERT INTO #TGLItemDetailed (IndexNo, DataType, DocYear, DocMonth, DocDay, PeriodID, DocEntry, DocIt, DocIndex, DocDate,
    TaxDate, DocNum, NumCa, DocSNum, Explanation, CurrCode, ExchRate, Price, UMCode, PayDate, PayMethod, PayNum,
    ItemLevelCode, StatLevelCode, ItemID, ItemCode, ItemName, StatID, StatCode, StatName, ItemKey, StatKey,
    DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, BalanceQty, DC, Balance, BalanceFC, BaseRef, Maker, Ratifier,
    Checker, PurseBearer, Handler, BaseType, BaseEntry, OffsettingAcctID, AcctID, Project, SupplierID, CustomerID,
    DeptID, EmpID, PartID, POCode, OGCode, SOCode, FTCode, WHCode, DefRef1, DefRef2, DefRef3, DefRef4, DefRef5,
    DefRef6, DefRef7, DefRef8, ItDesc, OffsettingItDesc, KeyNo)
SELECT R.IndexNo, 0, YEAR(L.DocDate), MONTH(L.DocDate), DAY(L.DocDate), L.PeriodID, L.DocEntry, L.DocIt,
    L.DocIndex, L.DocDate, L.TaxDate, L.DocNum, L.NumCa, L.DocSNum, L.Explanation, L.CurrCode, L.ExchRate, L.Price,
    L.UMCode, L.PayDate, L.PayMethod, L.PayNum, K.ItemLevelCode,
    K.StatLevelCode, K.ItemID, K.ItemCode, K.ItemName, K.StatID, K.StatCode, K.StatName, K.ItemKey, K.StatKey,
    L.DebitQty, L.Debit, L.DebitFC, L.CreditQty, L.Credit, L.CreditFC,
    CASE WHEN R.RunQty = 0 THEN NULL WHEN R.RunBalance < 0 THEN (0 - R.RunQty) / 1000000.0
         ELSE R.RunQty / 1000000.0 END,
    CASE WHEN R.RunBalance > 0 THEN 'D' WHEN R.RunBalance < 0 THEN 'C' ELSE 'E' END,
    CASE WHEN R.RunBalance = 0 THEN NULL WHEN R.RunBalance < 0 THEN (0 - R.RunBalance) / 1000000.0
         ELSE R.RunBalance / 1000000.0 END,
    CASE WHEN R.RunFC = 0 THEN NULL WHEN R.RunBalance < 0 THEN (0 - R.RunFC) / 1000000.0
         ELSE R.RunFC / 1000000.0 END,
    L.BaseRef, L.Maker, L.Ratifier, L.Checker, L.PurseBearer, L.Handler, L.BaseType, L.BaseEntry,
    L.OffsettingAcctID, L.AcctID, L.Project, L.SupplierID, L.CustomerID, L.DeptID, L.EmpID, L.PartID, L.POCode,
    L.OGCode, L.SOCode, @LineFTCode, L.WHCode, L.DefRef1, L.DefRef2, L.DefRef3, L.DefRef4, L.DefRef5, L.DefRef6,
    L.DefRef7, L.DefRef8, L.ItDesc, L.OffsettingItDesc, L.KeyNo
FROM #TGLItemDetailedLine L
INNER JOIN #TGLItemDetailedKey K ON K.KeyNo = L.KeyNo
INNER JOIN #TGLItemDetailedRun R ON R.LineNo = L.LineNo
DROP TABLE #TGLItemDetailedRun
DROP TABLE #TGLItemDetailedOpen
DROP TABLE #TGLItemDetailedIndex
DROP TABLE #TGLItemDetailedLine
DROP TABLE #TGLItemDetailedKey
