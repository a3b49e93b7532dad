-- SysTag: QX
-- SqlTag: FINDocHeldFundsDepositIt
-- rights: 2206 | guarded
-- bill: lines T0220600
-- update: TableName=T0220620 | UpdateMode=0 | UpdateFieldList=DocEntry,DocIt,ItNum,ItAcctID,ItDesc,ItExplanation,ItCur,ExchRate,DeciDigit,ItTotal,ItTotalFC,Project,Remark,TrnsEntry,TrnsObjType,BaseEntry,BaseType,SelectTag,RefNum,DocDate,CustomerID,SupplierID,EmpID,FreeTxt,PayMethod,BizNum,DocAcctID,DocTotal,DocTotalFC,RndMthd,FormatStr | KeyFieldList=DocEntry,DocIt

-- 暂存资金存款 lines (2206): one receipt each (TrnsObjType 2302 or 2304,
-- TrnsEntry). Read only: the receipt's state now (DocStatus) and
-- DepositTag, 1 when another document deposited the receipt (its own
-- marks are no obstacle to this document), the partner's and employee's
-- codes and names and the currency's name.
SELECT DocEntry, DocIt, ItNum, ItAcctID, ItDesc, ItExplanation, ItCur, ExchRate, DeciDigit, ItTotal, ItTotalFC, Project, Remark, TrnsEntry, TrnsObjType, BaseEntry, BaseType, SelectTag, RefNum, DocDate, CustomerID, SupplierID, EmpID, FreeTxt, PayMethod, BizNum, DocAcctID, DocTotal, DocTotalFC, RndMthd, FormatStr, DocStatus, DepositTag, CustCode, CustName, SuppCode, SuppName, EmpCode, EmpName, CurrName
FROM (SELECT L.DocEntry, L.DocIt, L.ItNum, L.ItAcctID, L.ItDesc, L.ItExplanation, L.ItCur, L.ExchRate, L.DeciDigit, L.ItTotal, L.ItTotalFC, L.Project, L.Remark, L.TrnsEntry, L.TrnsObjType, L.BaseEntry, L.BaseType, L.SelectTag, L.RefNum, L.DocDate, L.CustomerID, L.SupplierID, L.EmpID, L.FreeTxt, L.PayMethod, L.BizNum, L.DocAcctID, L.DocTotal, L.DocTotalFC, L.RndMthd, L.FormatStr,
             CAST(COALESCE(R.DocStatus, I.DocStatus) AS nvarchar(2)) AS DocStatus,
             CAST(CASE WHEN COALESCE(R.DepositTag, I.DepositTag, 0) = 1
                        AND COALESCE(R.DepositEntry, I.DepositEntry, 0) <> L.DocEntry THEN 1 ELSE 0 END AS bit) AS DepositTag,
             CAST(C.CustCode AS nvarchar(20)) AS CustCode, CAST(C.CustName AS nvarchar(100)) AS CustName,
             CAST(S.SuppCode AS nvarchar(30)) AS SuppCode, CAST(S.SuppName AS nvarchar(100)) AS SuppName,
             CAST(E.EmpCode AS nvarchar(20)) AS EmpCode, CAST(E.EmpName AS nvarchar(50)) AS EmpName,
             CAST(Y.CurrName AS nvarchar(50)) AS CurrName
      FROM T0220620 L
      LEFT JOIN T0230200 R ON L.TrnsObjType = 2302 AND R.DocEntry = L.TrnsEntry
      LEFT JOIN T0230400 I ON L.TrnsObjType = 2304 AND I.DocEntry = L.TrnsEntry
      LEFT JOIN T0108010 C ON C.CustomerID = L.CustomerID
      LEFT JOIN T0103010 S ON S.SupplierID = L.SupplierID
      LEFT JOIN T0100025 E ON E.EmpID = L.EmpID
      LEFT JOIN T0100035 Y ON Y.CurrCode = L.ItCur) Q
