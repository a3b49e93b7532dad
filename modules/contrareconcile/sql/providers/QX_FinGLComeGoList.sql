-- SysTag: QX
-- SqlTag: FinGLComeGoList
-- rights: 2042 | guarded

-- The voucher lines of the current-account statement (read only): one row
-- per line of a voucher that is not cancelled, with its voucher, period,
-- account and check-item columns. The statement filters the rows by plain
-- columns of this result: the period range (PeriodID), the voucher state
-- (DocStatus, AutoTag, DueTag), the line currency (ItCur), the account
-- subtree (AcctType, AcctLevelCode prefix) and the check item (SupplierID,
-- CustomerID, DeptID, EmpID, PartID, WHCode, OGCode, SOCode, POCode,
-- Project), ordered by PeriodID, DocDate, DocTaxDate, DocEntry, ItNum, RowID.
-- RowID is "DocEntry.DocIt"; AcctDC is the account's balance side, which
-- the statement turns into the side of each row's balance; ItBalance and
-- ItBalanceFC are written by the statement. DeciDigit and FormatStr are
-- those of the line currency.
SELECT CAST(CAST(TB.DocEntry AS nvarchar(12)) + '.' + CAST(TB.DocIt AS nvarchar(12)) AS nvarchar(40)) AS RowID,
       TD.ObjType, TD.DocEntry, TD.BaseType, TD.BaseEntry, TD.PeriodID, TP.[No] AS PeriodNo,
       TP.PeriodName, TD.DocDate, TD.TaxDate AS DocTaxDate, TD.DocSNum, TB.ItNum,
       TB.ItExExplanation, TB.ItDesc, TB.ItCur, TB.ExchRate, TB.ItDebit, TB.ItCredit, TB.ItDebitFC, TB.ItCreditFC,
       TB.ItTotalFC, CAST(TA.DC AS nvarchar(1)) AS AcctDC, CAST(NULL AS numeric(19,6)) AS ItBalance,
       CAST(NULL AS numeric(19,6)) AS ItBalanceFC, CAST(ISNULL(CU.DeciDigit, TB.DeciDigit) AS int) AS DeciDigit,
       CAST(ISNULL(CU.FormatStr, TB.FormatStr) AS nvarchar(64)) AS FormatStr, TA.AcctCode AS ItAcctCode,
       TD.DocStatus, TD.AutoTag, TD.DueTag, TA.AcctType, TA.LevelCode AS AcctLevelCode,
       TB.SupplierID, TB.CustomerID, TB.DeptID, TB.EmpID, TB.PartID, TB.WHCode, TB.OGCode, TB.SOCode,
       TB.POCode, TB.Project
FROM T0210120 TB
     JOIN T0102010 TA ON TA.AcctID = TB.ItAcctID
     JOIN T0210100 TD ON TD.DocEntry = TB.DocEntry
     LEFT JOIN T0102000 TP ON TP.PeriodID = TD.PeriodID
     LEFT JOIN T0100035 CU ON CU.CurrCode = TB.ItCur
WHERE ISNULL(TD.DocStatus, '') <> 'CA'
