-- SysTag: QX
-- SqlTag: FINRecrefSource
-- rights: 2303 | guarded

-- Open items a sales refund pays back (read only), for the refund's
-- open-bill picker: one row per approved sales credit note (8107,
-- T0810700) and approved credit-type opening receivable (8113, T0811300,
-- Direction -1; a debit-type one is the receipt's) whose open
-- balance DocBalanceFC is above 0. The columns are those of the receipt's
-- list QX_FINListReceivable: RowID and TrnsID ("type.entry") unique,
-- BaseType/ObjType the bill's type, ObjCode the type as text, BaseEntry
-- its id, BaseIt 0 (a bill is settled as a whole), RefNum its number,
-- FixDate its due date, DocBalance/DocBalanceFC the open balance that
-- approved refunds lower (server/routines/Settlement), the customer's bank
-- (AccBank, AccNo), sales department and salesperson, FreeTxt the remark;
-- DC and Direction "C" (money owed to the customer). Customers have no
-- parent customer in this set: PCustomerID is empty.
SELECT R.RowID, R.RowID AS TrnsID, R.BaseType, R.BaseType AS ObjType, R.ObjCode, R.BaseEntry, CAST(0 AS int) AS BaseIt,
       R.RefNum, R.DocDate, R.TaxDate, R.FixDate, R.DocCur, Y.CurrName, R.DocRate, R.DocTotal, R.DocTotalFC,
       R.DocBalance, R.DocBalanceFC, R.DocStatus, R.DocAcctID, A.FullName AS AcctDesc, R.CustomerID,
       CAST(NULL AS int) AS PCustomerID, C.CustCode, C.CustName, C.AccBank, C.AccNo, R.SOCode, O.SOName, R.SpID,
       E.EmpCode AS SPCode, E.EmpName AS SPName, R.Project, R.FreeTxt, CAST('C' AS nvarchar(1)) AS DC,
       CAST('C' AS nvarchar(1)) AS Direction, CAST(NULL AS int) AS UrgeLevel, Y.FormatStr,
       CAST(COALESCE(R.DeciDigit, Y.DeciDigit) AS int) AS DeciDigit
FROM (SELECT CAST('8107.' + CAST(H.DocEntry AS nvarchar(12)) AS nvarchar(40)) AS RowID, CAST(8107 AS int) AS BaseType,
             CAST('8107' AS nvarchar(10)) AS ObjCode, H.DocEntry AS BaseEntry, H.DocNum AS RefNum, H.DocDate, H.TaxDate,
             H.DueDate AS FixDate, H.DocCur, H.DocRate, H.DocTotal, H.DocTotalFC, H.DocBalance, H.DocBalanceFC,
             H.DocStatus, COALESCE(H.DocAcctID, H.CustAcctID) AS DocAcctID, H.CustomerID, H.SOCode, H.SpID, H.Project,
             H.Remark AS FreeTxt, H.DeciDigit
      FROM T0810700 H
      WHERE H.DocStatus = 'AC' AND H.DocBalanceFC > 0
      UNION ALL
      SELECT CAST('8113.' + CAST(H.DocEntry AS nvarchar(12)) AS nvarchar(40)), CAST(8113 AS int), CAST('8113' AS nvarchar(10)),
             H.DocEntry, H.DocNum, H.DocDate, H.TaxDate, H.DueDate, H.DocCur, H.DocRate, H.DocTotal, H.DocTotalFC,
             H.DocBalance, H.DocBalanceFC, H.DocStatus, H.DocAcctID, H.CustomerID, H.SOCode, H.SpID, H.Project,
             H.Remark, H.DeciDigit
      FROM T0811300 H
      WHERE H.DocStatus = 'AC' AND H.DocBalanceFC > 0 AND H.Direction = -1) R
LEFT JOIN T0108010 C ON C.CustomerID = R.CustomerID
LEFT JOIN T0100035 Y ON Y.CurrCode = R.DocCur
LEFT JOIN T0102010 A ON A.AcctID = R.DocAcctID
LEFT JOIN T0108104 O ON O.SOCode = R.SOCode
LEFT JOIN T0100025 E ON E.EmpID = R.SpID
