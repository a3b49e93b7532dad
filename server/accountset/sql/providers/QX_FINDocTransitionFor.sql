-- SysTag: QX
-- SqlTag: FINDocTransitionFor
-- rights: 2206 | guarded

-- The receipts a held-receipt deposit (2206) may take: sales receipts
-- (2302, T0230200) and income documents (2304, T0230400), each with the
-- account it was booked to (DocAcctID), its currency, amounts, state and
-- deposit mark (DepositTag; DepositEntry the deposit that took it), with
-- the partner's and employee's codes and names and the currency's name.
-- A derived table, so the deposit's condition ("DocStatus <> 'CG' AND
-- DepositTag = 0 AND DocCur = '…' AND DocAcctID = n") names
-- every column unqualified; each branch is read through its account index.
SELECT BaseEntry, BaseType, DocStatus, DepositTag, DepositEntry, RefNum, DocDate, CustomerID, SupplierID, EmpID,
       FreeTxt, PayMethod, BizNum, DocAcctID, DocTotal, DocTotalFC, DocCur, DocRate, RndMthd, DeciDigit, FormatStr,
       CustCode, CustName, SuppCode, SuppName, EmpCode, EmpName, CurrName
FROM (SELECT P.BaseEntry, P.BaseType, P.DocStatus, P.DepositTag, P.DepositEntry, P.RefNum, P.DocDate, P.CustomerID,
             P.SupplierID, P.EmpID, P.FreeTxt, P.PayMethod, P.BizNum, P.DocAcctID, P.DocTotal, P.DocTotalFC, P.DocCur,
             P.DocRate, P.RndMthd, P.DeciDigit, P.FormatStr,
             CAST(C.CustCode AS nvarchar(20)) AS CustCode, CAST(C.CustName AS nvarchar(100)) AS CustName,
             CAST(S.SuppCode AS nvarchar(30)) AS SuppCode, CAST(S.SuppName AS nvarchar(100)) AS SuppName,
             CAST(E.EmpCode AS nvarchar(20)) AS EmpCode, CAST(E.EmpName AS nvarchar(50)) AS EmpName,
             CAST(Y.CurrName AS nvarchar(50)) AS CurrName
      FROM (SELECT H.DocEntry AS BaseEntry, 2302 AS BaseType, H.DocStatus, H.DepositTag, H.DepositEntry,
             CAST(H.DocNum AS nvarchar(40)) AS RefNum, H.DocDate, H.CustomerID, CAST(NULL AS int) AS SupplierID, H.EmpID,
             CAST(H.Remark AS nvarchar(200)) AS FreeTxt, H.PayMethod, H.BizNum, H.DocAcctID, H.DocTotal,
             H.DocTotalFC, H.DocCur, H.DocRate, H.RndMthd, H.DeciDigit, H.FormatStr
      FROM T0230200 H
            UNION ALL
            SELECT H.DocEntry AS BaseEntry, 2304 AS BaseType, H.DocStatus, H.DepositTag, H.DepositEntry,
             CAST(H.DocNum AS nvarchar(40)) AS RefNum, H.DocDate, H.CustomerID, H.SupplierID, H.EmpID,
             CAST(H.Remark AS nvarchar(200)) AS FreeTxt, H.PayMethod, H.BizNum, H.DocAcctID, H.DocTotal,
             H.DocTotalFC, H.DocCur, H.DocRate, H.RndMthd, H.DeciDigit, H.FormatStr
      FROM T0230400 H) P
      LEFT JOIN T0108010 C ON C.CustomerID = P.CustomerID
      LEFT JOIN T0103010 S ON S.SupplierID = P.SupplierID
      LEFT JOIN T0100025 E ON E.EmpID = P.EmpID
      LEFT JOIN T0100035 Y ON Y.CurrCode = P.DocCur) Q
