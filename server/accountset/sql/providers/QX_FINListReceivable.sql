-- SysTag: QX
-- SqlTag: FINListReceivable
-- rights: 2302, 2381, 2382 | guarded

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
-- DC "D" (a receivable). Customers have no parent customer in this set:
-- PCustomerID is empty.
--
-- Settlement records (the list "应收帐结算记录" and the customer balance
-- dialog): the approved and closed ("AC", "CL") sales receipts (2302,
-- T0230200), sales refunds (2303, T0230300) and credit notes (8107,
-- T0810700) are rows too, which the receipt's picker leaves out by its
-- BaseType condition. Direction tells how a row moves the customer's
-- balance: "D" raises it (invoice, debit-type opening receivable, refund),
-- "-" lowers it (receipt, credit note, credit-type opening receivable:
-- Direction -1, the refund's), " " not at all (an order's advance
-- asked). A receipt's or refund's DocBalance/DocBalanceFC is the money of
-- its lines not yet applied (ItBalance/ItBalanceFC). TrnsCustBalance is
-- the customer's balance after the row: the running sum, over the
-- customer's approved and closed rows in posting order (DocDate, then
-- TrnsID), of DocTotal signed by Direction; computed inside the derived
-- table, so the caller's conditions and row limit never change it.
SELECT RowID, TrnsID, BaseType, ObjType, ObjCode, BaseEntry, BaseIt, RefNum, DocDate, TaxDate, FixDate, DocCur, CurrName,
       DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, DocStatus, DocAcctID, AcctDesc, CustomerID, PCustomerID,
       CustCode, CustName, AccBank, AccNo, SOCode, SOName, SpID, SPCode, SPName, Project, FreeTxt, DC, Direction,
       UrgeLevel, FormatStr, DeciDigit, TrnsCustBalance
FROM (SELECT R.RowID, R.RowID AS TrnsID, R.BaseType, R.BaseType AS ObjType, R.ObjCode, R.BaseEntry, CAST(0 AS int) AS BaseIt,
             R.RefNum, R.DocDate, R.TaxDate, R.FixDate, R.DocCur, Y.CurrName, R.DocRate, R.DocTotal, R.DocTotalFC,
             R.DocBalance, R.DocBalanceFC, R.DocStatus, R.DocAcctID, A.FullName AS AcctDesc, R.CustomerID,
             CAST(NULL AS int) AS PCustomerID, C.CustCode, C.CustName, C.AccBank, C.AccNo, R.SOCode, O.SOName, R.SpID,
             E.EmpCode AS SPCode, E.EmpName AS SPName, R.Project, R.FreeTxt, CAST('D' AS nvarchar(1)) AS DC,
             R.Direction, CAST(NULL AS int) AS UrgeLevel, Y.FormatStr,
             CAST(COALESCE(R.DeciDigit, Y.DeciDigit) AS int) AS DeciDigit,
             CAST(SUM(CASE WHEN R.DocStatus IN ('AC', 'CL') AND R.Direction = 'D' THEN ISNULL(R.DocTotal, 0)
                           WHEN R.DocStatus IN ('AC', 'CL') AND R.Direction = '-' THEN -ISNULL(R.DocTotal, 0)
                           ELSE 0 END)
                  OVER (PARTITION BY R.CustomerID ORDER BY R.DocDate, R.RowID)
                  AS numeric(19,6)) AS TrnsCustBalance
      FROM (SELECT CAST('8103.' + CAST(H.DocEntry AS nvarchar(12)) AS nvarchar(40)) AS RowID, CAST(8103 AS int) AS BaseType,
                   CAST('8103' AS nvarchar(10)) AS ObjCode, H.DocEntry AS BaseEntry, H.DocNum AS RefNum, H.DocDate, H.TaxDate,
                   H.DueDate AS FixDate, H.DocCur, H.DocRate, H.DocTotal, H.DocTotalFC, H.DocBalance, H.DocBalanceFC,
                   H.DocStatus, COALESCE(H.DocAcctID, H.CustAcctID) AS DocAcctID, H.CustomerID, H.SOCode, H.SpID, H.Project,
                   H.Remark AS FreeTxt, H.DeciDigit, CAST('D' AS nvarchar(1)) AS Direction
            FROM T0810300 H
            UNION ALL
            SELECT CAST('8113.' + CAST(H.DocEntry AS nvarchar(12)) AS nvarchar(40)), CAST(8113 AS int), CAST('8113' AS nvarchar(10)),
                   H.DocEntry, H.DocNum, H.DocDate, H.TaxDate, H.DueDate, H.DocCur, H.DocRate, H.DocTotal, H.DocTotalFC,
                   H.DocBalance, H.DocBalanceFC, H.DocStatus, H.DocAcctID, H.CustomerID, H.SOCode, H.SpID, H.Project,
                   H.Remark, H.DeciDigit, CAST(CASE WHEN H.Direction = -1 THEN '-' ELSE 'D' END AS nvarchar(1))
            FROM T0811300 H
            UNION ALL
            SELECT CAST('8101.' + CAST(O.DocEntry AS nvarchar(12)) AS nvarchar(40)), CAST(8101 AS int), CAST('8101' AS nvarchar(10)),
                   O.DocEntry, O.DocNum, O.DocDate, O.TaxDate, O.DueDate, O.DocCur, O.DocRate, O.Advance, O.AdvanceFC,
                   CASE WHEN O.Received = 0 THEN O.Advance
                        ELSE ROUND((O.AdvanceFC - O.Received) * O.DocRate,
                                   COALESCE((SELECT C.DeciDigit FROM T0100000 S INNER JOIN T0100035 C ON C.CurrCode = S.SysCur
                                             WHERE S.DefID = 1), 2)) END,
                   O.AdvanceFC - O.Received, O.DocStatus, O.DocAcctID, O.CustomerID, O.SOCode, O.SpID, O.Project, O.Remark,
                   O.DeciDigit, CAST(' ' AS nvarchar(1))
            FROM (SELECT H.DocEntry, H.DocNum, H.DocDate, H.TaxDate, H.DueDate, H.DocCur, H.DocRate, H.Advance, H.AdvanceFC,
                         H.DocStatus, H.DocAcctID, H.CustomerID, H.SOCode, H.SpID, H.Project, H.Remark, H.DeciDigit,
                         COALESCE((SELECT SUM(L.ItDocTotalFC) FROM T0230220 L INNER JOIN T0230200 P ON P.DocEntry = L.DocEntry
                                   WHERE L.BaseEntry = H.DocEntry AND L.BaseType = 8101 AND P.SettleTag = 1), 0) AS Received
                  FROM T0810100 H
                  WHERE H.AdvanceFC > 0) O
            UNION ALL
            SELECT CAST('8107.' + CAST(H.DocEntry AS nvarchar(12)) AS nvarchar(40)), CAST(8107 AS int), CAST('8107' AS nvarchar(10)),
                   H.DocEntry, H.DocNum, H.DocDate, H.TaxDate, H.DueDate, H.DocCur, H.DocRate, H.DocTotal, H.DocTotalFC,
                   H.DocBalance, H.DocBalanceFC, H.DocStatus, H.DocAcctID, H.CustomerID, H.SOCode, H.SpID, H.Project,
                   H.Remark, H.DeciDigit, CAST('-' AS nvarchar(1))
            FROM T0810700 H
            WHERE H.DocStatus IN ('AC', 'CL')
            UNION ALL
            SELECT CAST('2302.' + CAST(H.DocEntry AS nvarchar(12)) AS nvarchar(40)), CAST(2302 AS int), CAST('2302' AS nvarchar(10)),
                   H.DocEntry, H.DocNum, H.DocDate, CAST(NULL AS datetime), H.DocDate, H.DocCur, H.DocRate, H.DocTotal,
                   H.DocTotalFC,
                   (SELECT ISNULL(SUM(L.ItBalance), 0) FROM T0230220 L WHERE L.DocEntry = H.DocEntry),
                   (SELECT ISNULL(SUM(L.ItBalanceFC), 0) FROM T0230220 L WHERE L.DocEntry = H.DocEntry),
                   H.DocStatus, H.DocAcctID, H.CustomerID, H.SOCode, H.SpID, H.Project, H.Remark, H.DeciDigit,
                   CAST('-' AS nvarchar(1))
            FROM T0230200 H
            WHERE H.DocStatus IN ('AC', 'CL')
            UNION ALL
            SELECT CAST('2303.' + CAST(H.DocEntry AS nvarchar(12)) AS nvarchar(40)), CAST(2303 AS int), CAST('2303' AS nvarchar(10)),
                   H.DocEntry, H.DocNum, H.DocDate, CAST(NULL AS datetime), H.DocDate, H.DocCur, H.DocRate, H.DocTotal,
                   H.DocTotalFC,
                   (SELECT ISNULL(SUM(L.ItBalance), 0) FROM T0230320 L WHERE L.DocEntry = H.DocEntry),
                   (SELECT ISNULL(SUM(L.ItBalanceFC), 0) FROM T0230320 L WHERE L.DocEntry = H.DocEntry),
                   H.DocStatus, H.DocAcctID, H.CustomerID, H.SOCode, H.SpID, H.Project, H.Remark, H.DeciDigit,
                   CAST('D' AS nvarchar(1))
            FROM T0230300 H
            WHERE H.DocStatus IN ('AC', 'CL')) R
      LEFT JOIN T0108010 C ON C.CustomerID = R.CustomerID
      LEFT JOIN T0100035 Y ON Y.CurrCode = R.DocCur
      LEFT JOIN T0102010 A ON A.AcctID = R.DocAcctID
      LEFT JOIN T0108104 O ON O.SOCode = R.SOCode
      LEFT JOIN T0100025 E ON E.EmpID = R.SpID) Q
