-- SysTag: QX
-- SqlTag: FINListReceivable
-- rights: 2302, 2381 | guarded

-- Open items of sales bills for the receipt's open-bill picker and the
-- customer balance dialog (read only): one row per sales invoice (8103,
-- T0810300), opening receivable (8113, T0811300) and sales order asking
-- an advance (8101, T0810100 with AdvanceFC above 0), whatever its state
-- (the callers' conditions take DocStatus 'AC' and an open balance). RowID
-- and TrnsID ("type.entry") are unique; BaseType/ObjType the bill's type,
-- ObjCode the type as text, BaseEntry its id, BaseIt 0 (a bill is settled as a whole); RefNum its
-- number; FixDate its due date; DocBalance/DocBalanceFC the open balance
-- that receipts lower (server/routines/Settlement), for an order the
-- advance still to receive: AdvanceFC less the ItDocTotalFC of the lines
-- of applied receipts (SettleTag 1) on it (index IX_T0230220_Base), its
-- local value Advance until money came, then at the order's rate rounded
-- to the local currency's decimals; DocTotal/DocTotalFC of an order is its
-- advance asked. The customer's bank
-- (AccBank, AccNo), sales department and salesperson; FreeTxt the remark;
-- DC and Direction "D" (a receivable). Customers have no parent customer
-- in this set: PCustomerID is empty.
SELECT R.RowID, R.RowID AS TrnsID, R.BaseType, R.BaseType AS ObjType, R.ObjCode, R.BaseEntry, CAST(0 AS int) AS BaseIt,
       R.RefNum, R.DocDate, R.TaxDate, R.FixDate, R.DocCur, Y.CurrName, R.DocRate, R.DocTotal, R.DocTotalFC,
       R.DocBalance, R.DocBalanceFC, R.DocStatus, R.DocAcctID, A.FullName AS AcctDesc, R.CustomerID,
       CAST(NULL AS int) AS PCustomerID, C.CustCode, C.CustName, C.AccBank, C.AccNo, R.SOCode, O.SOName, R.SpID,
       E.EmpCode AS SPCode, E.EmpName AS SPName, R.Project, R.FreeTxt, CAST('D' AS nvarchar(1)) AS DC,
       CAST('D' AS nvarchar(1)) AS Direction, CAST(NULL AS int) AS UrgeLevel, Y.FormatStr,
       CAST(COALESCE(R.DeciDigit, Y.DeciDigit) AS int) AS DeciDigit
FROM (SELECT CAST('8103.' + CAST(H.DocEntry AS nvarchar(12)) AS nvarchar(40)) AS RowID, CAST(8103 AS int) AS BaseType,
             CAST('8103' AS nvarchar(10)) AS ObjCode, H.DocEntry AS BaseEntry, H.DocNum AS RefNum, H.DocDate, H.TaxDate,
             H.DueDate AS FixDate, H.DocCur, H.DocRate, H.DocTotal, H.DocTotalFC, H.DocBalance, H.DocBalanceFC,
             H.DocStatus, COALESCE(H.DocAcctID, H.CustAcctID) AS DocAcctID, H.CustomerID, H.SOCode, H.SpID, H.Project,
             H.Remark AS FreeTxt, H.DeciDigit
      FROM T0810300 H
      UNION ALL
      SELECT CAST('8113.' + CAST(H.DocEntry AS nvarchar(12)) AS nvarchar(40)), CAST(8113 AS int), CAST('8113' AS nvarchar(10)),
             H.DocEntry, H.DocNum, H.DocDate, H.TaxDate, H.DueDate, H.DocCur, H.DocRate, H.DocTotal, H.DocTotalFC,
             H.DocBalance, H.DocBalanceFC, H.DocStatus, H.DocAcctID, H.CustomerID, H.SOCode, H.SpID, H.Project,
             H.Remark, H.DeciDigit
      FROM T0811300 H
      UNION ALL
      SELECT CAST('8101.' + CAST(O.DocEntry AS nvarchar(12)) AS nvarchar(40)), CAST(8101 AS int), CAST('8101' AS nvarchar(10)),
             O.DocEntry, O.DocNum, O.DocDate, O.TaxDate, O.DueDate, O.DocCur, O.DocRate, O.Advance, O.AdvanceFC,
             CASE WHEN O.Received = 0 THEN O.Advance
                  ELSE ROUND((O.AdvanceFC - O.Received) * O.DocRate,
                             COALESCE((SELECT C.DeciDigit FROM T0100000 S INNER JOIN T0100035 C ON C.CurrCode = S.SysCur
                                       WHERE S.DefID = 1), 2)) END,
             O.AdvanceFC - O.Received, O.DocStatus, O.DocAcctID, O.CustomerID, O.SOCode, O.SpID, O.Project, O.Remark,
             O.DeciDigit
      FROM (SELECT H.DocEntry, H.DocNum, H.DocDate, H.TaxDate, H.DueDate, H.DocCur, H.DocRate, H.Advance, H.AdvanceFC,
                   H.DocStatus, H.DocAcctID, H.CustomerID, H.SOCode, H.SpID, H.Project, H.Remark, H.DeciDigit,
                   COALESCE((SELECT SUM(L.ItDocTotalFC) FROM T0230220 L INNER JOIN T0230200 P ON P.DocEntry = L.DocEntry
                             WHERE L.BaseEntry = H.DocEntry AND L.BaseType = 8101 AND P.SettleTag = 1), 0) AS Received
            FROM T0810100 H
            WHERE H.AdvanceFC > 0) O) R
LEFT JOIN T0108010 C ON C.CustomerID = R.CustomerID
LEFT JOIN T0100035 Y ON Y.CurrCode = R.DocCur
LEFT JOIN T0102010 A ON A.AcctID = R.DocAcctID
LEFT JOIN T0108104 O ON O.SOCode = R.SOCode
LEFT JOIN T0100025 E ON E.EmpID = R.SpID
