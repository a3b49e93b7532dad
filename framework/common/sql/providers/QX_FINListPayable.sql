-- SysTag: QX
-- SqlTag: FINListPayable
-- rights: open

-- Payable settlement records (read only) with their supplier (code, name,
-- bank), account's full name, purchase organisation and buyer, and the name and format of
-- their currency. RowID = TrnsID, TrnsStatus = DocStatus (the payables
-- list of a supplier reads both names). TrnsSuppBalance is the supplier's
-- balance after the row (the list "应付帐结算清单"): the running sum, over
-- the supplier's approved rows in TrnsID order, of Direction x DocBalance,
-- so that a supplier's last running balance is what GetSuppBalance
-- answers; computed inside the derived table, so the caller's conditions
-- and row limit never change it. A derived table, so conditions name every
-- column unqualified.
SELECT TrnsID, RowID, ObjType, ObjCode, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, TrnsStatus, DocDate, TaxDate, FixDate,
       DocCur, CurrName, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, FreeTxt, Ref1, UrgeLevel, UrgeDate,
       SupplierID, PSupplierID, SuppCode, SuppName, AccBank, AccNo, DocAcctID, AcctDesc, POCode, POName, BuyerID, BuyerCode,
       BuyerName, Project, FormatStr, DeciDigit, TrnsSuppBalance
FROM (SELECT P.TrnsID, P.TrnsID AS RowID, P.ObjType, P.ObjCode, P.BaseType, P.BaseEntry, P.BaseIt, P.RefNum,
             P.DocStatus, P.DocStatus AS TrnsStatus, P.DocDate, P.TaxDate, P.FixDate, P.DocCur, Cu.CurrName, P.DocRate, P.DocTotal, P.DocTotalFC, P.DocBalance,
             P.DocBalanceFC, P.Direction, P.FreeTxt, P.Ref1, P.UrgeLevel, P.UrgeDate, P.SupplierID, P.PSupplierID,
             S.SuppCode, S.SuppName, S.AccBank, S.AccNo, P.DocAcctID, A.FullName AS AcctDesc, P.POCode, O.POName, P.BuyerID,
             E.EmpCode AS BuyerCode, E.EmpName AS BuyerName, P.Project, Cu.FormatStr, Cu.DeciDigit,
             CAST(SUM(CASE WHEN P.DocStatus = 'AC' THEN P.Direction * ISNULL(P.DocBalance, 0) ELSE 0 END)
                  OVER (PARTITION BY P.SupplierID ORDER BY P.TrnsID) AS numeric(19,6)) AS TrnsSuppBalance
      FROM T0228200 P
      LEFT JOIN T0103010 S ON S.SupplierID = P.SupplierID
      LEFT JOIN T0102010 A ON A.AcctID = P.DocAcctID
      LEFT JOIN T0103020 O ON O.POCode = P.POCode
      LEFT JOIN T0100025 E ON E.EmpID = P.BuyerID
      LEFT JOIN T0100035 Cu ON Cu.CurrCode = P.DocCur) Q
