-- SysTag: QX
-- SqlTag: PurGeneralForPayment
-- rights: 3338 | guarded
SELECT CAST(0 AS int) AS DataType, CAST(CAST(H.ObjType AS bigint) * 10000000000 + H.DocEntry AS nvarchar(38)) AS RowID,
       H.ObjType, H.DocEntry, H.DocNum, H.DocDate, H.DocStatus, H.DocCur,
       CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr,
       H.SuppCode, H.DocSuppName,
       CAST(COALESCE(BE.EmpCode, H.BuyerCode) AS nvarchar(20)) AS BuyerCode,
       CAST(COALESCE(BE.EmpName, H.Buyer) AS nvarchar(50)) AS Buyer,
       CAST(A.AcctCode AS nvarchar(40)) AS AcctCode, CAST(A.AcctName AS nvarchar(100)) AS AcctName,
       H.LinkMan, H.LinkPhone, H.Remark,
       H.DocTotal, H.DocTotalFC, H.TaxSum, H.TaxSumFC, H.NetTotal, H.NetTotalFC, H.FeeSum, H.FeeSumFC,
       CAST('' AS nvarchar(1)) AS NullStr
FROM (
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, DocCur, FormatStr, SuppCode, DocSuppName, BuyerID, BuyerCode,
             Buyer, DocAcctID, LinkMan, LinkPhone, Remark, DocTotal, DocTotalFC, TaxSum, TaxSumFC, NetTotal,
             NetTotalFC, FeeSum, FeeSumFC FROM T0220200
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, DocCur, FormatStr, SuppCode, DocSuppName, BuyerID, BuyerCode,
             Buyer, DocAcctID, LinkMan, LinkPhone, Remark, DocTotal, DocTotalFC, TaxSum, TaxSumFC, NetTotal,
             NetTotalFC, FeeSum, FeeSumFC FROM T0220300
     ) H
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
LEFT JOIN T0100025 BE ON BE.EmpID = H.BuyerID
LEFT JOIN T0102010 A ON A.AcctID = H.DocAcctID
-- The suppliers' payment documents for the supplier payment records
-- (采购付款记录, read only): one row per purchase payment (2202) and refund
-- from a supplier (2203), DataType 0 and the type and entry as a stable text
-- key, the supplier, the buyer (the staff file's code and name, else the
-- payment's own), the paying account, the contact and the amounts as
-- stored (the form adds payments and subtracts every other type). NullStr
-- is the empty filler column the grid stretches.
