-- SysTag: QX
-- SqlTag: DMSupplier
-- rights: 1310 | open
-- update: TableName=T0103010 | UpdateMode=1 | UpdateFieldList=SupplierID,SuppCode,SuppSName,SuppName,SuppEName,SuppCase,SuppStatus,ShopCard,CouTaxNo,DocCur,EnterpriseKind,DealInCase,Industry,AccBank,AccNo,DealInContent,KnownBreed,Certificate,WebPage,SuppGroupID,POCode,BuyerID,PayMethod,PayTerm,LinkManID,LinkMan,JuriPers,RegDate,RegAsset,EmpCountStr,TurnoverStr,FactoryArea,EvaluateDate,TrnspCode,BizTerm,DealAcctID,PayAcctID,AdvanRat,CreditLevel,CreditValue,CreditDays,PRI,DlvLead,SubContract,AddressID,Address,Telephone,Fax,BalanceCyc,ExcDiffCode,ExcDiffName,Project,Remark,AccesCount | KeyFieldList=SupplierID

-- Suppliers as lists show them (read only): identity, names, state, the
-- balances and last purchase, the contact and the level code of the
-- district of the default address, read from the district tree so that it
-- follows moves; the supplier file's columns with the names of the
-- payable and payment accounts and the attachment count. The supplier
-- dialog and list write the file's own columns by key (reads stay open:
-- pickers and partner dialogs read it; writes need a level on 1310); the
-- balances and the last purchase date are never written (the update list
-- leaves them out, so a delta that carries them changes nothing). A
-- derived table, so conditions name every column unqualified.
--
-- The balances are summed over the supplier's documents in local
-- currency, 0 when there are none; the stored balance columns of T0103010
-- are never read:
--   SuppBalance     the signed sum Direction x DocBalance of the approved
--                   open items in T0228200, as GetSuppBalance answers.
--   Advance         the open prepayments (items of payments, 2202).
--   LoanBalance     the open credit notes (items of 3307).
--   DlvBalance      received, not yet invoiced: OpenDlvBalance of the
--                   approved purchase receipts (T0330200).
--   InvoDlvBalance  invoiced, not yet received: the open part
--                   ItTotal x OpenWH / Qty of the lines of approved
--                   purchase invoices (T0330300/T0330320) still to reach
--                   the warehouse (purchase invoices carry no pre-invoice
--                   mark: every approved invoice counts).
--   ReturnBalance   returned, not yet credited: the open quantity of the
--                   lines of approved purchase returns (T0330400/T0330420)
--                   x Price at the line's rate (return lines keep no line
--                   total).
--   OrdBalance      ordered, not yet received: the open part
--                   ItTotal x OpenQty / Qty of the lines of approved
--                   purchase orders (T0330100/T0330120), as the customers'
--                   OrdBalance of sales orders.
SELECT SupplierID, SuppCode, SuppSName, SuppName, SuppEName, SuppCase, SuppStatus, ShopCard, CouTaxNo, DocCur,
       EnterpriseKind, DealInCase, Industry, AccBank, AccNo, DealInContent, KnownBreed, Certificate, WebPage,
       SuppGroupID, POCode, BuyerID, PayMethod, PayTerm, LinkManID, LinkMan, JuriPers, RegDate, RegAsset, EmpCountStr,
       TurnoverStr, FactoryArea, EvaluateDate, TrnspCode, BizTerm, DealAcctID, DealAcctCode, DealAcctName, PayAcctID,
       PayAcctCode, PayAcctName, AdvanRat, CreditLevel, CreditValue, CreditDays, PRI, DlvLead, SubContract,
       SuppBalance, DlvBalance, Advance, InvoDlvBalance, ReturnBalance, LoanBalance, OrdBalance, LastPurDate,
       AddressID, Address, Telephone, Fax, BalanceCyc, ExcDiffCode, ExcDiffName, Project, Remark, AccesCount, DistrictCode
FROM (SELECT S.SupplierID, S.SuppCode, S.SuppSName, S.SuppName, S.SuppEName, S.SuppCase, S.SuppStatus, S.ShopCard,
             S.CouTaxNo, S.DocCur, S.EnterpriseKind, S.DealInCase, S.Industry, S.AccBank, S.AccNo, S.DealInContent,
             S.KnownBreed, S.Certificate, S.WebPage, S.SuppGroupID, S.POCode, S.BuyerID, S.PayMethod, S.PayTerm,
             S.LinkManID, S.LinkMan, S.JuriPers, S.RegDate, S.RegAsset, S.EmpCountStr, S.TurnoverStr, S.FactoryArea,
             S.EvaluateDate, S.TrnspCode, S.BizTerm, S.DealAcctID, DA.AcctCode AS DealAcctCode,
             DA.AcctName AS DealAcctName, S.PayAcctID, PA.AcctCode AS PayAcctCode, PA.AcctName AS PayAcctName,
             S.AdvanRat, S.CreditLevel, S.CreditValue, S.CreditDays, S.PRI, S.DlvLead, S.SubContract,
             CAST((SELECT COALESCE(SUM(P.Direction * P.DocBalance), 0) FROM T0228200 P
                   WHERE P.SupplierID = S.SupplierID AND P.DocStatus = 'AC') AS numeric(19,6)) AS SuppBalance,
             CAST((SELECT COALESCE(SUM(R.OpenDlvBalance), 0) FROM T0330200 R
                   WHERE R.SupplierID = S.SupplierID AND R.DocStatus = 'AC') AS numeric(19,6)) AS DlvBalance,
             CAST((SELECT COALESCE(SUM(P.DocBalance), 0) FROM T0228200 P
                   WHERE P.SupplierID = S.SupplierID AND P.DocStatus = 'AC' AND P.BaseType = 2202) AS numeric(19,6)) AS Advance,
             CAST((SELECT COALESCE(SUM(CASE WHEN L.Qty <> 0 THEN L.ItTotal * L.OpenWH / L.Qty ELSE 0 END), 0)
                   FROM T0330300 H JOIN T0330320 L ON L.DocEntry = H.DocEntry
                   WHERE H.SupplierID = S.SupplierID AND H.DocStatus = 'AC') AS numeric(19,6)) AS InvoDlvBalance,
             CAST((SELECT COALESCE(SUM(L.OpenQty * COALESCE(L.Price, 0) * COALESCE(L.ExchRate, 1)), 0)
                   FROM T0330400 H JOIN T0330420 L ON L.DocEntry = H.DocEntry
                   WHERE H.SupplierID = S.SupplierID AND H.DocStatus = 'AC') AS numeric(19,6)) AS ReturnBalance,
             CAST((SELECT COALESCE(SUM(P.DocBalance), 0) FROM T0228200 P
                   WHERE P.SupplierID = S.SupplierID AND P.DocStatus = 'AC' AND P.BaseType = 3307) AS numeric(19,6)) AS LoanBalance,
             CAST((SELECT COALESCE(SUM(CASE WHEN L.Qty <> 0 THEN L.ItTotal * L.OpenQty / L.Qty ELSE 0 END), 0)
                   FROM T0330100 H JOIN T0330120 L ON L.DocEntry = H.DocEntry
                   WHERE H.SupplierID = S.SupplierID AND H.DocStatus = 'AC') AS numeric(19,6)) AS OrdBalance,
             S.LastPurDate,
             S.AddressID, S.Address, S.Telephone, S.Fax, S.BalanceCyc, S.ExcDiffCode, S.ExcDiffName, S.Project,
             S.Remark, S.AccesCount, L.LevelCode AS DistrictCode
      FROM T0103010 S
      LEFT JOIN T0100095 A ON A.AddressID = S.AddressID
      LEFT JOIN T0110100 L ON L.ID = A.DistrictID
      LEFT JOIN T0102010 DA ON DA.AcctID = S.DealAcctID
      LEFT JOIN T0102010 PA ON PA.AcctID = S.PayAcctID) Q
