-- SysTag: QX
-- SqlTag: SAlGeneralForGathering
-- rights: 8138 | guarded
SELECT CAST(0 AS int) AS DataType, CAST(CAST(H.ObjType AS bigint) * 10000000000 + H.DocEntry AS nvarchar(38)) AS RowID,
       H.ObjType, H.DocEntry, H.DocNum, H.DocDate, H.DocStatus, H.DocCur,
       CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr,
       H.CustCode, H.DocCustName,
       CAST(COALESCE(SE.EmpCode, H.SPCode) AS nvarchar(20)) AS SpCode,
       CAST(COALESCE(SE.EmpName, H.SPName) AS nvarchar(50)) AS SpName,
       CAST(A.AcctCode AS nvarchar(40)) AS AcctCode, CAST(A.AcctName AS nvarchar(100)) AS AcctName,
       H.LinkMan, H.LinkPhone, H.Remark,
       H.DocTotal, H.DocTotalFC, H.TaxSum, H.TaxSumFC, H.NetTotal, H.NetTotalFC, H.FeeSum, H.FeeSumFC,
       CAST('' AS nvarchar(1)) AS NullStr
FROM (
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, DocCur, FormatStr, CustCode, DocCustName, SpID, SPCode,
             SPName, DocAcctID, LinkMan, LinkPhone, Remark, DocTotal, DocTotalFC, TaxSum, TaxSumFC, NetTotal,
             NetTotalFC, FeeSum, FeeSumFC FROM T0230200
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, DocCur, FormatStr, CustCode, DocCustName, SpID, SPCode,
             SPName, DocAcctID, LinkMan, LinkPhone, Remark, DocTotal, DocTotalFC, TaxSum, TaxSumFC, NetTotal,
             NetTotalFC, FeeSum, FeeSumFC FROM T0230300
     ) H
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
LEFT JOIN T0100025 SE ON SE.EmpID = H.SpID
LEFT JOIN T0102010 A ON A.AcctID = H.DocAcctID
-- The customers' payment documents for the customer receipt records
-- (客户付款记录, read only): one row per sales receipt (2302) and refund to a
-- customer (2303), DataType 0 and the type and entry as a stable text key,
-- the customer, the salesperson (the staff file's code and name, else the
-- receipt's own), the receiving account, the contact and the amounts as
-- stored (the form adds receipts and subtracts every other type). NullStr
-- is the empty filler column the grid stretches.
