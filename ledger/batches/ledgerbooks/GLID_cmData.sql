-- The voucher lines of the range in #TGLItemDetailedLine, with the
-- columns the ledger shows of them and their vouchers (so the last step
-- reads the voucher tables no more) and, for the running balance, the
-- order columns and the movement in millionths (base, foreign, quantity on
-- the side whose base amount is not 0): not cancelled, posted (DueTag 1) or, with unposted vouchers included,
-- any; the frame's voucher condition. Each line carries KeyNo, the rank of
-- its account and of its nineteen check-item columns (equal values one
-- rank), and #TGLItemDetailedKey holds one row per rank with those columns:
-- the lines of one rank share their values, so the key row is the rank's
-- first line's. The frame's key and name steps then work on the distinct
-- keys, not on every line, every check item's code and name is looked up
-- once per key row (GLID_cmBalance.sql), and the lines take their keys by
-- KeyNo. The ledger rows are written once, with their balances and KeyNo,
-- by the last step of this batch.
IF object_id('tempdb..#TGLItemDetailedLine') IS NOT NULL DROP TABLE #TGLItemDetailedLine
CREATE TABLE #TGLItemDetailedLine (LineNo int IDENTITY(1,1) PRIMARY KEY, DocEntry int NOT NULL, DocIt int NOT NULL, AcctID int NULL, Project nvarchar(30) NULL,
    SupplierID int NULL, CustomerID int NULL, DeptID int NULL, EmpID int NULL, PartID int NULL, POCode nvarchar(20) NULL,
    OGCode nvarchar(20) NULL, SOCode nvarchar(20) NULL, FTCode nvarchar(20) NULL, WHCode nvarchar(20) NULL,
    DefRef1 int NULL, DefRef2 int NULL, DefRef3 int NULL, DefRef4 int NULL, DefRef5 int NULL, DefRef6 int NULL,
    DefRef7 int NULL, DefRef8 int NULL, KeyNo int NOT NULL, PeriodID int NULL, DocDate datetime NULL,
    DocSNum nvarchar(40) NULL, DocIndex int NULL, MoveQty bigint NULL, MoveBalance bigint NULL, MoveFC bigint NULL,
    TaxDate datetime NULL, DocNum nvarchar(30) NULL, NumCa int NULL, Explanation nvarchar(256) NULL,
    CurrCode nvarchar(8) NULL, ExchRate numeric(19,8) NULL, Price numeric(19,6) NULL, UMCode nvarchar(8) NULL,
    PayDate datetime NULL, PayMethod nvarchar(20) NULL, PayNum nvarchar(40) NULL, DebitQty numeric(19,6) NULL,
    Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL, CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL,
    CreditFC numeric(19,6) NULL, BaseRef nvarchar(30) NULL, Maker nvarchar(30) NULL, Ratifier nvarchar(30) NULL,
    Checker nvarchar(30) NULL, PurseBearer nvarchar(30) NULL, Handler nvarchar(30) NULL, BaseType int NULL,
    BaseEntry int NULL, OffsettingAcctID int NULL, ItDesc nvarchar(512) NULL, OffsettingItDesc nvarchar(512) NULL)
INSERT INTO #TGLItemDetailedLine (DocEntry, DocIt, AcctID, Project, SupplierID, CustomerID, DeptID, EmpID, PartID,
    POCode, OGCode, SOCode, FTCode, WHCode, DefRef1, DefRef2, DefRef3, DefRef4, DefRef5, DefRef6, DefRef7, DefRef8,
    KeyNo, PeriodID, DocDate, DocSNum, DocIndex, MoveQty, MoveBalance, MoveFC, TaxDate, DocNum, NumCa, Explanation,
    CurrCode, ExchRate, Price, UMCode, PayDate, PayMethod, PayNum, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC,
    BaseRef, Maker, Ratifier, Checker, PurseBearer, Handler, BaseType, BaseEntry, OffsettingAcctID, ItDesc,
    OffsettingItDesc)
SELECT T0210120.DocEntry, T0210120.DocIt, T0210120.ItAcctID, T0210120.Project, T0210120.SupplierID,
    T0210120.CustomerID, T0210120.DeptID, T0210120.EmpID, T0210120.PartID, T0210120.POCode, T0210120.OGCode,
    T0210120.SOCode, T0210120.FTCode, T0210120.WHCode, T0210120.DefRef1, T0210120.DefRef2, T0210120.DefRef3,
    T0210120.DefRef4, T0210120.DefRef5, T0210120.DefRef6, T0210120.DefRef7, T0210120.DefRef8,
    DENSE_RANK() OVER (ORDER BY T0210120.ItAcctID, T0210120.Project, T0210120.SupplierID, T0210120.CustomerID, T0210120.DeptID, T0210120.EmpID, T0210120.PartID, T0210120.POCode, T0210120.OGCode, T0210120.SOCode, T0210120.FTCode, T0210120.WHCode, T0210120.DefRef1, T0210120.DefRef2, T0210120.DefRef3, T0210120.DefRef4, T0210120.DefRef5, T0210120.DefRef6, T0210120.DefRef7, T0210120.DefRef8), T0210100.PeriodID, T0210100.DocDate, T0210100.DocSNum, T0210100.DocIndex,
    CAST(ROUND((CASE WHEN ISNULL(T0210120.ItDebit, 0) <> 0 THEN ISNULL(T0210120.Qty, 0) ELSE 0 END
                - CASE WHEN ISNULL(T0210120.ItCredit, 0) <> 0 THEN ISNULL(T0210120.Qty, 0) ELSE 0 END) * 1000000, 0)
         AS bigint),
    CAST(ROUND((ISNULL(T0210120.ItDebit, 0) - ISNULL(T0210120.ItCredit, 0)) * 1000000, 0) AS bigint),
    CAST(ROUND((ISNULL(T0210120.ItDebitFC, 0) - ISNULL(T0210120.ItCreditFC, 0)) * 1000000, 0) AS bigint),
    T0210100.TaxDate, T0210100.DocNum, T0210100.NumCa,
    CASE WHEN ISNULL(T0210120.ItExplanation, '') = '' THEN T0210120.ItExExplanation ELSE T0210120.ItExplanation END,
    T0210120.ItCur, T0210120.ExchRate, T0210120.Price, T0210120.UMCode, T0210120.PayDate, T0210120.PayMethod,
    T0210120.PayNum, CASE WHEN ISNULL(T0210120.ItDebit, 0) <> 0 THEN T0210120.Qty END, T0210120.ItDebit,
    T0210120.ItDebitFC, CASE WHEN ISNULL(T0210120.ItCredit, 0) <> 0 THEN T0210120.Qty END, T0210120.ItCredit,
    T0210120.ItCreditFC, T0210100.BaseRef, T0210100.Maker, T0210100.Ratifier, T0210100.Checker,
    T0210100.PurseBearer, T0210100.Handler, T0210100.BaseType, T0210100.BaseEntry, T0210120.OffsettingAcctID,
    T0210120.ItDesc, T0210120.OffsettingItDesc
FROM T0210120 INNER JOIN T0210100 ON T0210100.DocEntry = T0210120.DocEntry
WHERE T0210100.PeriodID >= @BeginPeriodID AND T0210100.PeriodID <= @EndPeriodID
    AND ISNULL(T0210100.DocStatus, '') <> 'CA' AND (T0210100.DueTag = 1 OR @DueTag = 1) AND (@DocWhere)
IF object_id('tempdb..#TGLItemDetailedKey') IS NOT NULL DROP TABLE #TGLItemDetailedKey
CREATE TABLE #TGLItemDetailedKey (KeyNo int NOT NULL PRIMARY KEY, AcctID int NULL, Project nvarchar(30) NULL,
    SupplierID int NULL, CustomerID int NULL, DeptID int NULL, EmpID int NULL, PartID int NULL, POCode nvarchar(20) NULL,
    OGCode nvarchar(20) NULL, SOCode nvarchar(20) NULL, FTCode nvarchar(20) NULL, WHCode nvarchar(20) NULL,
    DefRef1 int NULL, DefRef2 int NULL, DefRef3 int NULL, DefRef4 int NULL, DefRef5 int NULL, DefRef6 int NULL,
    DefRef7 int NULL, DefRef8 int NULL, ItemID int NULL, ItemCode nvarchar(256) NULL, ItemName nvarchar(256) NULL,
    ItemLevelCode nvarchar(256) NULL, StatID int NULL, StatCode nvarchar(256) NULL, StatName nvarchar(256) NULL,
    StatLevelCode nvarchar(256) NULL, ItemKey nvarchar(256) NULL, StatKey nvarchar(256) NULL)
INSERT INTO #TGLItemDetailedKey (KeyNo, AcctID, Project, SupplierID, CustomerID, DeptID, EmpID, PartID, POCode,
    OGCode, SOCode, FTCode, WHCode, DefRef1, DefRef2, DefRef3, DefRef4, DefRef5, DefRef6, DefRef7, DefRef8)
SELECT L.KeyNo, L.AcctID, L.Project, L.SupplierID, L.CustomerID, L.DeptID, L.EmpID, L.PartID, L.POCode, L.OGCode,
    L.SOCode, L.FTCode, L.WHCode, L.DefRef1, L.DefRef2, L.DefRef3, L.DefRef4, L.DefRef5, L.DefRef6, L.DefRef7, L.DefRef8
FROM #TGLItemDetailedLine L INNER JOIN (SELECT MIN(LineNo) AS LineNo FROM #TGLItemDetailedLine GROUP BY KeyNo) F
    ON F.LineNo = L.LineNo
