-- SysTag: QX
-- SqlTag: FINListGathpre
-- rights: 2304 | guarded
-- update: TableName=T0230440 | UpdateMode=0 | UpdateFieldList=DocEntry,DocIt,ItStatus | KeyFieldList=DocEntry,DocIt

-- Advance receipt notices (the list "预收款通知"): one row per approved or
-- closed sales order (8101, T0810100) asking an advance (AdvanceFC above
-- 0). PayAdvanceFC is the advance received: ItDocTotalFC of the lines of
-- applied receipts (SettleTag 1) on the order (index IX_T0230220_Base);
-- DocBalanceFC the advance still to receive, DocBalance its local value
-- (Advance until money came, then at the order's rate rounded to the local
-- currency's decimals, as in QX_FINListReceivable). ItStatus: "A" once the
-- notice was withdrawn (T0230440, the only table the list writes), else
-- "C" when the order is closed, "Y" when the advance is fully received,
-- "N" otherwise. JrnlMemo is the order's remark. A derived table, so
-- conditions name every column unqualified.
SELECT DocEntry, DocIt, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCustName, DocCur, DocRate,
       DocTotal, DocTotalFC, AdvanRat, Advance, AdvanceFC, PayAdvanceFC, DocBalance, DocBalanceFC, ItStatus, JrnlMemo,
       FormatStr, DeciDigit
FROM (SELECT O.DocEntry, CAST(0 AS int) AS DocIt, CAST(8101 AS int) AS ObjType, O.DocNum, O.DocDate, O.DocStatus,
             O.CustomerID, O.CustCode, O.DocCustName, O.DocCur, O.DocRate, O.DocTotal, O.DocTotalFC, O.AdvanRat, O.Advance,
             O.AdvanceFC, CAST(O.Received AS numeric(19,6)) AS PayAdvanceFC,
             CAST(CASE WHEN O.Received = 0 THEN O.Advance
                       ELSE ROUND((O.AdvanceFC - O.Received) * O.DocRate,
                                  COALESCE((SELECT C.DeciDigit FROM T0100000 S INNER JOIN T0100035 C ON C.CurrCode = S.SysCur
                                            WHERE S.DefID = 1), 2)) END AS numeric(19,6)) AS DocBalance,
             CAST(O.AdvanceFC - O.Received AS numeric(19,6)) AS DocBalanceFC,
             CAST(CASE WHEN N.ItStatus = 'A' THEN 'A' WHEN O.DocStatus = 'CL' THEN 'C'
                       WHEN O.Received >= O.AdvanceFC THEN 'Y' ELSE 'N' END AS nvarchar(1)) AS ItStatus,
             CAST(O.Remark AS nvarchar(500)) AS JrnlMemo, Y.FormatStr,
             CAST(COALESCE(O.DeciDigit, Y.DeciDigit) AS int) AS DeciDigit
      FROM (SELECT H.DocEntry, H.DocNum, H.DocDate, H.DocStatus, H.CustomerID, H.CustCode, H.DocCustName, H.DocCur,
                   H.DocRate, H.DocTotal, H.DocTotalFC, H.AdvanRat, H.Advance, H.AdvanceFC, H.Remark, H.DeciDigit,
                   COALESCE((SELECT SUM(L.ItDocTotalFC) FROM T0230220 L INNER JOIN T0230200 P ON P.DocEntry = L.DocEntry
                             WHERE L.BaseEntry = H.DocEntry AND L.BaseType = 8101 AND P.SettleTag = 1), 0) AS Received
            FROM T0810100 H
            WHERE H.AdvanceFC > 0 AND H.DocStatus IN ('AC', 'CL')) O
      LEFT JOIN T0230440 N ON N.DocEntry = O.DocEntry AND N.DocIt = 0
      LEFT JOIN T0100035 Y ON Y.CurrCode = O.DocCur) Q
