-- The settlement documents of one side for its records of payments (read
-- only), one text for the supplier payments (QX_PurGeneralForPayment: 2202
-- and 2203) and the customer receipts (QX_SAlGeneralForGathering: 2302 and
-- 2303), each naming its two header tables (SettleTable, RefundTable), the
-- partner's code and name columns (PartnerCode, PartnerName), and its
-- agent: the id column (AgentID), the document's own code and name columns
-- (AgentCode, AgentName) and the names the result gives them (AgentCodeAs,
-- AgentNameAs). One row per document, DataType 0 and the type and entry as
-- a stable text key; the agent's code and name from the staff file, else
-- the document's own.
SELECT CAST(0 AS int) AS DataType, CAST(CAST(H.ObjType AS bigint) * 10000000000 + H.DocEntry AS nvarchar(38)) AS RowID,
       H.ObjType, H.DocEntry, H.DocNum, H.DocDate, H.DocStatus, H.DocCur,
       CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr,
       H.${PartnerCode}, H.${PartnerName},
       CAST(COALESCE(E.EmpCode, H.${AgentCode}) AS nvarchar(20)) AS ${AgentCodeAs},
       CAST(COALESCE(E.EmpName, H.${AgentName}) AS nvarchar(50)) AS ${AgentNameAs},
       CAST(A.AcctCode AS nvarchar(40)) AS AcctCode, CAST(A.AcctName AS nvarchar(100)) AS AcctName,
       H.LinkMan, H.LinkPhone, H.Remark,
       H.DocTotal, H.DocTotalFC, H.TaxSum, H.TaxSumFC, H.NetTotal, H.NetTotalFC, H.FeeSum, H.FeeSumFC,
       CAST('' AS nvarchar(1)) AS NullStr
FROM (
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, DocCur, FormatStr, ${PartnerCode}, ${PartnerName}, ${AgentID}, ${AgentCode},
             ${AgentName}, DocAcctID, LinkMan, LinkPhone, Remark, DocTotal, DocTotalFC, TaxSum, TaxSumFC, NetTotal,
             NetTotalFC, FeeSum, FeeSumFC FROM ${SettleTable}
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, DocCur, FormatStr, ${PartnerCode}, ${PartnerName}, ${AgentID}, ${AgentCode},
             ${AgentName}, DocAcctID, LinkMan, LinkPhone, Remark, DocTotal, DocTotalFC, TaxSum, TaxSumFC, NetTotal,
             NetTotalFC, FeeSum, FeeSumFC FROM ${RefundTable}
     ) H
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
LEFT JOIN T0100025 E ON E.EmpID = H.${AgentID}
LEFT JOIN T0102010 A ON A.AcctID = H.DocAcctID
