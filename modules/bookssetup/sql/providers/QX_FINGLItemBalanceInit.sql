-- SysTag: QX
-- SqlTag: FINGLItemBalanceInit
-- rights: 2003, 2041 | guarded
-- reads: T0102010, T0100020, T0100025, T0100030, T0101010, T0102000, T0102055, T0103010, T0108010, T0211008, T0211018
-- writes: T0211007, T0211008, T0211018
-- update: TableName=T0211018 | UpdateMode=1 | UpdateFieldList=InitID,CheckValue,CheckValueFC | KeyFieldList=InitID

-- The check-item openings of the GL start period (T0211018), one row per
-- account, currency and check-item combination, as the by-item entry
-- edits them (and the workbook import reads them), with the account's code
-- and names and the codes and names of their check items; the openings
-- stand in the row's own direction (InitDC). Written by the entry's save
-- batch (OB_cmItemSave.sql), which also rebuilds the account's T0211008
-- rows and rolls them into the later periods.
-- The current-account write-off (2041) sends the cleared amounts back:
-- a delta writes only CheckValue and CheckValueFC of the opening it names
-- by InitID and compares their old values, so an opening cleared by
-- another session since the load fails the whole write-off.
SELECT CAST(I.InitID AS nvarchar(40)) AS RowID, I.InitID, I.PeriodID, I.AcctID, A.AcctCode, A.AcctName, A.FullName, I.DataType, I.CurrCode, I.Project,
       I.SupplierID, S.SuppCode, S.SuppName, I.CustomerID, C.CustCode, C.CustName, I.DeptID, D.DeptCode, D.DeptName,
       I.EmpID, E.EmpCode, E.EmpName, I.PartID, P.PartCode, P.PartDesc, I.POCode, I.OGCode, I.SOCode, I.FTCode, I.WHCode,
       (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.WHCode = I.WHCode AND W.FTCode = ISNULL(I.FTCode, W.FTCode)) AS WHName,
       I.DefRef1, I.DefRef2, I.DefRef3, I.DefRef4, I.DefRef5, I.DefRef6, I.DefRef7, I.DefRef8,
       R1.DacvCode AS DefRef1Code, R1.DacvName AS DefRef1Name, R2.DacvCode AS DefRef2Code, R2.DacvName AS DefRef2Name, R3.DacvCode AS DefRef3Code, R3.DacvName AS DefRef3Name, R4.DacvCode AS DefRef4Code, R4.DacvName AS DefRef4Name, R5.DacvCode AS DefRef5Code, R5.DacvName AS DefRef5Name, R6.DacvCode AS DefRef6Code, R6.DacvName AS DefRef6Name, R7.DacvCode AS DefRef7Code, R7.DacvName AS DefRef7Name, R8.DacvCode AS DefRef8Code, R8.DacvName AS DefRef8Name,
       I.InitDC, I.DC, I.UMName, I.InitBalanceQty, I.InitBalance, I.InitBalanceFC, I.InitBalancePrice,
       I.DebitQty, I.Debit, I.DebitFC, I.CreditQty, I.Credit, I.CreditFC,
       I.YearDebitQty, I.YearDebit, I.YearDebitFC, I.YearCreditQty, I.YearCredit, I.YearCreditFC,
       I.BalanceQty, I.Balance, I.BalanceFC, I.BalancePrice, I.CheckValue, I.CheckValueFC
FROM T0211018 I
LEFT JOIN T0102010 A ON A.AcctID = I.AcctID
LEFT JOIN T0103010 S ON S.SupplierID = I.SupplierID
LEFT JOIN T0108010 C ON C.CustomerID = I.CustomerID
LEFT JOIN T0100020 D ON D.DeptID = I.DeptID
LEFT JOIN T0100025 E ON E.EmpID = I.EmpID
LEFT JOIN T0101010 P ON P.PartID = I.PartID
LEFT JOIN T0102055 R1 ON R1.DacvID = I.DefRef1
LEFT JOIN T0102055 R2 ON R2.DacvID = I.DefRef2
LEFT JOIN T0102055 R3 ON R3.DacvID = I.DefRef3
LEFT JOIN T0102055 R4 ON R4.DacvID = I.DefRef4
LEFT JOIN T0102055 R5 ON R5.DacvID = I.DefRef5
LEFT JOIN T0102055 R6 ON R6.DacvID = I.DefRef6
LEFT JOIN T0102055 R7 ON R7.DacvID = I.DefRef7
LEFT JOIN T0102055 R8 ON R8.DacvID = I.DefRef8
