-- SysTag: QX
-- SqlTag: FINRecCheckSource
-- rights: 2309 | guarded

-- Open items of customers a receivable write-off settles (read only), for
-- its customer-side picker: one row per sales invoice (8103, T0810300),
-- opening receivable (8113, T0811300) and sales credit note (8107,
-- T0810700), ItCase 11, and per line of an applied sales receipt (2302,
-- T0230220) or refund (2303, T0230320) with unapplied money (ItBalance),
-- ItCase 12; whatever the state (the picker's condition takes DocStatus
-- 'AC' and a balance other than 0). The columns are those of the receipt's
-- list QX_FINListReceivable. RowID and TrnsID ("type.entry" for a bill,
-- "type.entry.line" for a line) are unique; BaseIt is the line (0 for a
-- bill). Signs as the write-off's line rules read them: DocTotal/DocBalance
-- (and FC) of an invoice, a debit-type opening receivable and a refund's
-- money are what the customer owes (positive), of a credit note, a
-- credit-type opening receivable (Direction -1) and a receipt's money what
-- it is owed (negative); the stored balance is the same number
-- unsigned, which the approval lowers by the line's settled amount
-- (server/routines/Settlement). A receipt line's currency and rate are
-- the line's (ItCur, ExchRate); its account ItAcctID. Computed columns are
-- cast to their type. Customers have no parent customer in this set:
-- PCustomerID is empty.
SELECT R.RowID, R.RowID AS TrnsID, R.BaseType, R.BaseType AS ObjType, R.ObjCode, R.BaseEntry, R.BaseIt, R.ItCase,
       R.RefNum, R.DocDate, R.TaxDate, R.FixDate, R.DocCur, Y.CurrName, R.DocRate, R.DocTotal, R.DocTotalFC,
       R.DocBalance, R.DocBalanceFC, R.DocStatus, R.DocAcctID, A.FullName AS AcctDesc, R.CustomerID,
       CAST(NULL AS int) AS PCustomerID, C.CustCode, C.CustName, C.AccBank, C.AccNo, R.SOCode, O.SOName, R.SpID,
       E.EmpCode AS SPCode, E.EmpName AS SPName, R.Project, R.FreeTxt,
       CAST(CASE WHEN R.DocBalanceFC < 0 THEN 'C' ELSE 'D' END AS nvarchar(1)) AS DC,
       CAST(CASE WHEN R.DocBalanceFC < 0 THEN 'C' ELSE 'D' END AS nvarchar(1)) AS Direction, CAST(NULL AS int) AS UrgeLevel,
       Y.FormatStr, CAST(COALESCE(R.DeciDigit, Y.DeciDigit) AS int) AS DeciDigit
FROM (SELECT CAST('8103.' + CAST(H.DocEntry AS nvarchar(12)) AS nvarchar(40)) AS RowID, CAST(8103 AS int) AS BaseType,
             CAST('8103' AS nvarchar(10)) AS ObjCode, H.DocEntry AS BaseEntry, CAST(0 AS int) AS BaseIt,
             CAST(11 AS int) AS ItCase, H.DocNum AS RefNum, H.DocDate, H.TaxDate, H.DueDate AS FixDate, H.DocCur,
             H.DocRate, H.DocTotal, H.DocTotalFC, H.DocBalance, H.DocBalanceFC, H.DocStatus,
             COALESCE(H.DocAcctID, H.CustAcctID) AS DocAcctID, H.CustomerID, H.SOCode, H.SpID, H.Project,
             H.Remark AS FreeTxt, H.DeciDigit
      FROM T0810300 H
      UNION ALL
      SELECT CAST('8113.' + CAST(H.DocEntry AS nvarchar(12)) AS nvarchar(40)), CAST(8113 AS int), CAST('8113' AS nvarchar(10)),
             H.DocEntry, CAST(0 AS int), CAST(11 AS int), H.DocNum, H.DocDate, H.TaxDate, H.DueDate, H.DocCur, H.DocRate,
             CAST(COALESCE(H.Direction, 1) * H.DocTotal AS numeric(19,6)),
             CAST(COALESCE(H.Direction, 1) * H.DocTotalFC AS numeric(19,6)),
             CAST(COALESCE(H.Direction, 1) * H.DocBalance AS numeric(19,6)),
             CAST(COALESCE(H.Direction, 1) * H.DocBalanceFC AS numeric(19,6)), H.DocStatus, H.DocAcctID, H.CustomerID,
             H.SOCode, H.SpID, H.Project, H.Remark, H.DeciDigit
      FROM T0811300 H
      UNION ALL
      SELECT CAST('8107.' + CAST(H.DocEntry AS nvarchar(12)) AS nvarchar(40)), CAST(8107 AS int), CAST('8107' AS nvarchar(10)),
             H.DocEntry, CAST(0 AS int), CAST(11 AS int), H.DocNum, H.DocDate, H.TaxDate, H.DueDate, H.DocCur, H.DocRate,
             CAST(-H.DocTotal AS numeric(19,6)), CAST(-H.DocTotalFC AS numeric(19,6)), CAST(-H.DocBalance AS numeric(19,6)),
             CAST(-H.DocBalanceFC AS numeric(19,6)), H.DocStatus, COALESCE(H.DocAcctID, H.CustAcctID), H.CustomerID,
             H.SOCode, H.SpID, H.Project, H.Remark, H.DeciDigit
      FROM T0810700 H
      UNION ALL
      SELECT CAST('2302.' + CAST(L.DocEntry AS nvarchar(12)) + '.' + CAST(L.DocIt AS nvarchar(12)) AS nvarchar(40)),
             CAST(2302 AS int), CAST('2302' AS nvarchar(10)), L.DocEntry, L.DocIt, CAST(12 AS int), H.DocNum, H.DocDate,
             CAST(NULL AS datetime), CAST(NULL AS datetime), COALESCE(L.ItCur, H.DocCur), COALESCE(L.ExchRate, H.DocRate),
             CAST(-L.ItTotal AS numeric(19,6)), CAST(-L.ItTotalFC AS numeric(19,6)), CAST(-L.ItBalance AS numeric(19,6)),
             CAST(-L.ItBalanceFC AS numeric(19,6)), H.DocStatus, L.ItAcctID, COALESCE(L.CustomerID, H.CustomerID),
             COALESCE(L.SOCode, H.SOCode), COALESCE(L.EmpID, H.SpID), L.Project, L.ItExplanation,
             COALESCE(L.DeciDigit, H.DeciDigit)
      FROM T0230220 L INNER JOIN T0230200 H ON H.DocEntry = L.DocEntry
      WHERE L.ItBalanceFC IS NOT NULL
      UNION ALL
      SELECT CAST('2303.' + CAST(L.DocEntry AS nvarchar(12)) + '.' + CAST(L.DocIt AS nvarchar(12)) AS nvarchar(40)),
             CAST(2303 AS int), CAST('2303' AS nvarchar(10)), L.DocEntry, L.DocIt, CAST(12 AS int), H.DocNum, H.DocDate,
             CAST(NULL AS datetime), CAST(NULL AS datetime), COALESCE(L.ItCur, H.DocCur), COALESCE(L.ExchRate, H.DocRate),
             L.ItTotal, L.ItTotalFC, L.ItBalance, L.ItBalanceFC, H.DocStatus, L.ItAcctID,
             COALESCE(L.CustomerID, H.CustomerID), COALESCE(L.SOCode, H.SOCode), COALESCE(L.EmpID, H.SpID), L.Project,
             L.ItExplanation, COALESCE(L.DeciDigit, H.DeciDigit)
      FROM T0230320 L INNER JOIN T0230300 H ON H.DocEntry = L.DocEntry
      WHERE L.ItBalanceFC IS NOT NULL) R
LEFT JOIN T0108010 C ON C.CustomerID = R.CustomerID
LEFT JOIN T0100035 Y ON Y.CurrCode = R.DocCur
LEFT JOIN T0102010 A ON A.AcctID = R.DocAcctID
LEFT JOIN T0108104 O ON O.SOCode = R.SOCode
LEFT JOIN T0100025 E ON E.EmpID = R.SpID
