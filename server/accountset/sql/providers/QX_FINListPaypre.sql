-- SysTag: QX
-- SqlTag: FINListPaypre
-- rights: 2204 | guarded
-- update: TableName=T0220440 | UpdateMode=0 | UpdateFieldList=DocEntry,DocIt,ItStatus | KeyFieldList=DocEntry,DocIt

-- Advance payment requests (the list "预付款请求"): one row per approved or
-- closed purchase order (3301, T0330100) asking an advance (AdvanceFC
-- above 0). PayAdvanceFC is the advance paid: ItDocTotalFC of the lines of
-- applied payments (SettleTag 1) on the order (index IX_T0220220_Base);
-- DocBalanceFC the advance still to pay, DocBalance its local value
-- (Advance until money went, then at the order's rate rounded to the local
-- currency's decimals). ItStatus: "A" once the request was withdrawn
-- (T0220440, the only table the list writes), else "C" when the order is
-- closed, "Y" when the advance is fully paid, "N" otherwise. JrnlMemo is
-- the order's remark. A derived table, so conditions name every column
-- unqualified.
SELECT DocEntry, DocIt, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocSuppName, DocCur, DocRate,
       DocTotal, DocTotalFC, AdvanRat, Advance, AdvanceFC, PayAdvanceFC, DocBalance, DocBalanceFC, ItStatus, JrnlMemo,
       FormatStr, DeciDigit
FROM (SELECT O.DocEntry, CAST(0 AS int) AS DocIt, CAST(3301 AS int) AS ObjType, O.DocNum, O.DocDate, O.DocStatus,
             O.SupplierID, O.SuppCode, O.DocSuppName, O.DocCur, O.DocRate, O.DocTotal, O.DocTotalFC, O.AdvanRat, O.Advance,
             O.AdvanceFC, CAST(O.Paid AS numeric(19,6)) AS PayAdvanceFC,
             CAST(CASE WHEN O.Paid = 0 THEN O.Advance
                       ELSE ROUND((O.AdvanceFC - O.Paid) * O.DocRate,
                                  COALESCE((SELECT C.DeciDigit FROM T0100000 S INNER JOIN T0100035 C ON C.CurrCode = S.SysCur
                                            WHERE S.DefID = 1), 2)) END AS numeric(19,6)) AS DocBalance,
             CAST(O.AdvanceFC - O.Paid AS numeric(19,6)) AS DocBalanceFC,
             CAST(CASE WHEN N.ItStatus = 'A' THEN 'A' WHEN O.DocStatus = 'CL' THEN 'C'
                       WHEN O.Paid >= O.AdvanceFC THEN 'Y' ELSE 'N' END AS nvarchar(1)) AS ItStatus,
             CAST(O.Remark AS nvarchar(500)) AS JrnlMemo, Y.FormatStr,
             CAST(COALESCE(O.DeciDigit, Y.DeciDigit) AS int) AS DeciDigit
      FROM (SELECT H.DocEntry, H.DocNum, H.DocDate, H.DocStatus, H.SupplierID, H.SuppCode, H.DocSuppName, H.DocCur,
                   H.DocRate, H.DocTotal, H.DocTotalFC, H.AdvanRat, H.Advance, H.AdvanceFC, H.Remark, H.DeciDigit,
                   COALESCE((SELECT SUM(L.ItDocTotalFC) FROM T0220220 L INNER JOIN T0220200 P ON P.DocEntry = L.DocEntry
                             WHERE L.BaseEntry = H.DocEntry AND L.BaseType = 3301 AND P.SettleTag = 1), 0) AS Paid
            FROM T0330100 H
            WHERE H.AdvanceFC > 0 AND H.DocStatus IN ('AC', 'CL')) O
      LEFT JOIN T0220440 N ON N.DocEntry = O.DocEntry AND N.DocIt = 0
      LEFT JOIN T0100035 Y ON Y.CurrCode = O.DocCur) Q
