-- SysTag: QX
-- SqlTag: FinGLComeGoCheck
-- rights: 2041 | guarded
-- update: TableName=T0210120 | UpdateMode=1 | UpdateFieldList=DocEntry,DocIt,ItBalance,ItBalanceFC,ComeAndGoTag | KeyFieldList=DocEntry,DocIt

-- The write-off list: voucher lines (T0210120) with their voucher's date,
-- number, references, state and source document and their account's
-- current-account mark, type and level code, one row per line; lines of
-- cancelled vouchers ("CA") are never offered. RowID keys a row
-- ("DocEntry.DocIt"); FormatStr is the line's display format, else its
-- currency's. The form's conditions name AcctComeAndGoCheck, PeriodID,
-- ItCur, DueTag, ComeAndGoTag, AcctType, AcctLevelCode, the check-item
-- columns and Project.
--
-- A delta writes only the write-off fields ItBalance, ItBalanceFC and
-- ComeAndGoTag of the line it names by DocEntry, DocIt, and its condition
-- compares their old values (DocEntry, DocIt are the key and never
-- change): a line cleared by another session since the load fails the
-- whole write-off. No other column of a voucher line is written here.
SELECT * FROM (
SELECT CAST(CAST(L.DocEntry AS nvarchar(12)) + '.' + CAST(L.DocIt AS nvarchar(12)) AS nvarchar(40)) AS RowID,
       H.TaxDate AS DocTaxDate, H.DocSNum, L.ItNum, L.ItExplanation,
       L.ItDebit, L.ItDebitFC, L.ItCredit, L.ItCreditFC, L.Price, L.Qty, L.ComeAndGoTag,
       L.UMCode, L.UMName, H.RefInfo1, H.RefInfo2, L.ItDesc,
       CAST(COALESCE(L.DeciDigit, C.DeciDigit) AS int) AS DeciDigit,
       CAST(COALESCE(L.FormatStr, C.FormatStr) AS nvarchar(64)) AS FormatStr,
       L.ItBalance, L.ItBalanceFC, H.AutoTag, H.ObjType, L.DocEntry, L.DocIt, L.ItCur,
       H.BaseType, H.BaseEntry,
       L.SupplierID, L.CustomerID, L.DeptID, L.EmpID, L.FTCode, L.WHCode, L.PartID, L.OGCode, L.SOCode, L.POCode,
       L.Project, L.ItAcctID, L.AcctDC,
       A.ComeAndGoCheck AS AcctComeAndGoCheck, A.AcctType, A.LevelCode AS AcctLevelCode,
       H.PeriodID, H.DueTag, H.DocStatus
FROM T0210120 L
JOIN T0210100 H ON H.DocEntry = L.DocEntry
JOIN T0102010 A ON A.AcctID = L.ItAcctID
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
WHERE ISNULL(H.DocStatus, '') <> 'CA') TX
