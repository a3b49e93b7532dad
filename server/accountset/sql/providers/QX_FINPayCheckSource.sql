-- SysTag: QX
-- SqlTag: FINPayCheckSource
-- rights: 2309, 2209 | guarded

-- Open items of suppliers a write-off settles (read only), for the
-- supplier-side picker of the receivable write-off: the settlement
-- records of T0228200 of opening payables (3313), purchase invoices
-- (3303) and credit notes (3307), ItCase 11, and of the open money of
-- purchase payments (2202) and refunds (2203), ItCase 12, with the columns
-- of QX_FINListPayable. Signs as the write-off's line rules read them:
-- DocTotal/DocBalance (and FC) are the stored amounts times the item's
-- Direction, so what is owed to the supplier is positive and what it owes
-- (a credit note, a payment's prepayment) negative; the approval lowers the
-- stored balance by the line's settled amount (server/routines/Settlement).
-- A derived table, so conditions name every column unqualified; computed
-- columns are cast to their type.
SELECT TrnsID, RowID, ObjType, ObjCode, BaseType, BaseEntry, BaseIt, ItCase, RefNum, DocStatus, DocDate, TaxDate, FixDate,
       DocCur, CurrName, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, DC, FreeTxt, Ref1, UrgeLevel,
       UrgeDate, SupplierID, PSupplierID, SuppCode, SuppName, AccBank, AccNo, DocAcctID, AcctDesc, POCode, POName, BuyerID,
       BuyerCode, BuyerName, Project, FormatStr, DeciDigit
FROM (SELECT P.TrnsID, CAST(P.TrnsID AS nvarchar(40)) AS RowID, P.ObjType, P.ObjCode, P.BaseType, P.BaseEntry,
             CAST(COALESCE(P.BaseIt, 0) AS int) AS BaseIt,
             CAST(CASE WHEN P.BaseType IN (2202, 2203) THEN 12 ELSE 11 END AS int) AS ItCase, P.RefNum, P.DocStatus,
             P.DocDate, P.TaxDate, P.FixDate, P.DocCur, Cu.CurrName, P.DocRate,
             CAST(P.Direction * P.DocTotal AS numeric(19,6)) AS DocTotal,
             CAST(P.Direction * P.DocTotalFC AS numeric(19,6)) AS DocTotalFC,
             CAST(P.Direction * P.DocBalance AS numeric(19,6)) AS DocBalance,
             CAST(P.Direction * P.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, P.Direction,
             CAST(CASE WHEN P.Direction < 0 THEN 'D' ELSE 'C' END AS nvarchar(1)) AS DC, P.FreeTxt, P.Ref1, P.UrgeLevel,
             P.UrgeDate, P.SupplierID, P.PSupplierID, S.SuppCode, S.SuppName, S.AccBank, S.AccNo, P.DocAcctID,
             A.FullName AS AcctDesc, P.POCode, O.POName, P.BuyerID, E.EmpCode AS BuyerCode, E.EmpName AS BuyerName,
             P.Project, Cu.FormatStr, Cu.DeciDigit
      FROM T0228200 P
      LEFT JOIN T0103010 S ON S.SupplierID = P.SupplierID
      LEFT JOIN T0103020 O ON O.POCode = P.POCode
      LEFT JOIN T0100025 E ON E.EmpID = P.BuyerID
      LEFT JOIN T0100035 Cu ON Cu.CurrCode = P.DocCur
      LEFT JOIN T0102010 A ON A.AcctID = P.DocAcctID
      WHERE P.BaseType IN (3313, 3303, 3307, 2202, 2203)) Q
