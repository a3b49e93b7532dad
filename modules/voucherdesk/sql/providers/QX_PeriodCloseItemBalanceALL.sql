-- SysTag: QX
-- SqlTag: PeriodCloseItemBalanceALL
-- rights: 2052, 2053, 2055 | guarded
-- reads: T0100000, T0102000, T0210100, T0210120, T0211007, T0211008, T0211018
-- writes: T0100000, T0102000, T0210100, T0210120, T0211007, T0211008

SELECT b.PeriodID, b.AcctID, b.DataType, b.CurrCode,
       b.Project, b.SupplierID, b.CustomerID, b.DeptID, b.EmpID, b.PartID, b.POCode, b.OGCode, b.SOCode, b.FTCode, b.WHCode,
       b.DefRef1, b.DefRef2, b.DefRef3, b.DefRef4, b.DefRef5, b.DefRef6, b.DefRef7, b.DefRef8,
       b.InitBalanceQty, b.InitBalance, b.InitBalanceFC, b.DebitQty, b.Debit, b.DebitFC, b.CreditQty, b.Credit, b.CreditFC, b.YearDebitQty, b.YearDebit, b.YearDebitFC, b.YearCreditQty, b.YearCredit, b.YearCreditFC, b.BalanceQty, b.Balance, b.BalanceFC,
       a.LevelCode AS AcctLevelCode, a.AcctCode, a.AcctName, a.FullName, a.DC AS AcctDC, a.ACItemFormat, a.IsBank,
       a.AdjustRate, a.AcctType, p.PostingTo,
       pj.ProjCode, pj.ProjTitle, s.SuppCode, s.SuppName, c.CustCode, c.CustName, d.DeptCode, d.DeptName,
       e.EmpCode, e.EmpName, w.WHName, i.PartCode, i.PartDesc, po.POName,
       CASE WHEN b.OGCode IS NULL THEN NULL ELSE (SELECT MAX(l.OGName) FROM T0210120 l WHERE l.OGCode = b.OGCode) END AS OGName,
       so.SOName,
       r1.DacvCode AS DefRef1Code, r1.DacvName AS DefRef1Name, r2.DacvCode AS DefRef2Code, r2.DacvName AS DefRef2Name,
       r3.DacvCode AS DefRef3Code, r3.DacvName AS DefRef3Name, r4.DacvCode AS DefRef4Code, r4.DacvName AS DefRef4Name,
       r5.DacvCode AS DefRef5Code, r5.DacvName AS DefRef5Name, r6.DacvCode AS DefRef6Code, r6.DacvName AS DefRef6Name,
       r7.DacvCode AS DefRef7Code, r7.DacvName AS DefRef7Name, r8.DacvCode AS DefRef8Code, r8.DacvName AS DefRef8Name
FROM T0211008 b
LEFT JOIN T0102010 a ON a.AcctID = b.AcctID
LEFT JOIN T0102000 p ON p.PeriodID = b.PeriodID
LEFT JOIN T0100048 pj ON CAST(pj.Project AS nvarchar(30)) = b.Project
LEFT JOIN T0103010 s ON s.SupplierID = b.SupplierID
LEFT JOIN T0108010 c ON c.CustomerID = b.CustomerID
LEFT JOIN T0100020 d ON d.DeptID = b.DeptID
LEFT JOIN T0100025 e ON e.EmpID = b.EmpID
LEFT JOIN T0100030 w ON w.FTCode = b.FTCode AND w.WHCode = b.WHCode
LEFT JOIN T0101010 i ON i.PartID = b.PartID
LEFT JOIN T0103020 po ON po.POCode = b.POCode
LEFT JOIN T0108104 so ON so.SOCode = b.SOCode
LEFT JOIN T0102055 r1 ON r1.DacvID = b.DefRef1
LEFT JOIN T0102055 r2 ON r2.DacvID = b.DefRef2
LEFT JOIN T0102055 r3 ON r3.DacvID = b.DefRef3
LEFT JOIN T0102055 r4 ON r4.DacvID = b.DefRef4
LEFT JOIN T0102055 r5 ON r5.DacvID = b.DefRef5
LEFT JOIN T0102055 r6 ON r6.DacvID = b.DefRef6
LEFT JOIN T0102055 r7 ON r7.DacvID = b.DefRef7
LEFT JOIN T0102055 r8 ON r8.DacvID = b.DefRef8
-- Posted check-item balances (T0211008) with their account and period as
-- in QX_PeriodCloseBalance, and the code and name of every check item they
-- name: project (the line keeps the project's number as text), supplier,
-- customer, department, employee, warehouse, item, purchase and sales
-- organisation, the eight user-defined items; the organisation group's
-- name as the voucher lines keep it (looked up only for a row that names a
-- group). The tables listed under "writes" are
-- those the period close's batches write (under 2055).
