-- SysTag: QX
-- SqlTag: DMCustomer
-- rights: 1810 | open
-- update: TableName=T0108010 | UpdateMode=1 | UpdateFieldList=CustomerID,CustCode,CustSName,CustName,CustEName,CustCase,CustStatus,ShopCard,CouTaxNo,DocCur,EnterpriseKind,DealInCase,Industry,Certificate,WebPage,FTCode,CustGroupID,DCCode,SACode,SOCode,SpID,LinkManID,LinkMan,JuriPers,RegDate,RegAsset,EmpCountStr,TurnoverStr,FactoryArea,LtCmRC,DealInContent,AccBank,AccNo,PayMethod,PayTerm,TrnspCode,BizTerm,DealAcctID,RevenueAcctID,CreditLevel,CreditValue,CreditDays,DlvLead,PLCode,DiscCode,TempCust,AdvanRat,Bailment,CustPart,AddressID,Address,Telephone,Fax,BalanceCyc,ExcDiffCode,ExcDiffName,Project,Remark | KeyFieldList=CustomerID

-- Customers as lists show them (read only): identity, names, state, the
-- balances and last sale, the contact and the level code of the district
-- of the default address, read from the district tree so that it follows
-- moves; the customer file's columns with the names of the receivable and
-- receipt accounts. The customer dialog writes the file's own columns by
-- key (reads stay open: pickers and partner dialogs read it; writes need a
-- level on 1810); the balances and the last sale date are never written. A derived table, so conditions (the customer balance table's
-- "CustBalance <> 0 OR …") name every column unqualified.
--
-- The balances are summed over the customer's documents in local
-- currency, 0 when there are none; the stored balance columns of T0108010
-- are never read. CustBalance, DlvBalance, Advance, LoanBalance and
-- ReturnBalance are the credit figures of QX_BMListCustomer (see there)
-- and server/routines/SalCredit (FiguresSql), the same sums; two more:
--   InvoDlvBalance  invoiced, not yet delivered: the open part
--                   ItTotal x OpenQty / Qty of the lines of approved
--                   pre-invoiced sales invoices (8103 with PreInvoice 1,
--                   T0810300/T0810320), whose OpenQty the deliveries lower.
--   OrdBalance      ordered, not yet delivered: the same open part of the
--                   lines of approved sales orders (8101, T0810100/T0810120).
SELECT CustomerID, CustCode, CustSName, CustName, CustEName, CustCase, CustStatus, ShopCard, CouTaxNo, DocCur,
       EnterpriseKind, DealInCase, Industry, Certificate, WebPage, FTCode, CustGroupID, DCCode, SACode, SOCode, SpID,
       LinkManID, LinkMan, JuriPers, RegDate, RegAsset, EmpCountStr, TurnoverStr, FactoryArea, LtCmRC, DealInContent,
       AccBank, AccNo, PayMethod, PayTerm, TrnspCode, BizTerm, DealAcctID, DealAcctCode, DealAcctName, RevenueAcctID,
       RevenueAcctCode, RevenueAcctName, CreditLevel, CreditValue, CreditDays, DlvLead, PLCode, DiscCode, TempCust,
       AdvanRat, Bailment, CustPart, CustBalance, DlvBalance, Advance, InvoDlvBalance, ReturnBalance, LoanBalance,
       OrdBalance, LastSalDate, AddressID, Address, Telephone, Fax, BalanceCyc, ExcDiffCode, ExcDiffName, Project,
       Remark, DistrictCode
FROM (SELECT C.CustomerID, C.CustCode, C.CustSName, C.CustName, C.CustEName, C.CustCase, C.CustStatus, C.ShopCard,
             C.CouTaxNo, C.DocCur, C.EnterpriseKind, C.DealInCase, C.Industry, C.Certificate, C.WebPage, C.FTCode,
             C.CustGroupID, C.DCCode, C.SACode, C.SOCode, C.SpID, C.LinkManID, C.LinkMan, C.JuriPers, C.RegDate,
             C.RegAsset, C.EmpCountStr, C.TurnoverStr, C.FactoryArea, C.LtCmRC, C.DealInContent, C.AccBank, C.AccNo,
             C.PayMethod, C.PayTerm, C.TrnspCode, C.BizTerm, C.DealAcctID, DA.AcctCode AS DealAcctCode,
             DA.AcctName AS DealAcctName, C.RevenueAcctID, RA.AcctCode AS RevenueAcctCode,
             RA.AcctName AS RevenueAcctName, C.CreditLevel, C.CreditValue, C.CreditDays, C.DlvLead, C.PLCode,
             C.DiscCode, C.TempCust, C.AdvanRat, C.Bailment, C.CustPart,
             CAST((SELECT ISNULL(SUM(H.DocBalance), 0) FROM T0810300 H
                   WHERE H.CustomerID = C.CustomerID AND H.DocStatus IN ('AC', 'CL'))
                  + (SELECT ISNULL(SUM(H.DocBalance * COALESCE(H.Direction, 1)), 0) FROM T0811300 H
                     WHERE H.CustomerID = C.CustomerID AND H.DocStatus IN ('AC', 'CL')) AS numeric(19,6)) AS CustBalance,
             CAST((SELECT ISNULL(SUM(CASE WHEN L.Qty <> 0 THEN L.ItTotal * L.OpenQty / L.Qty ELSE 0 END), 0)
                   FROM T0810200 H JOIN T0810220 L ON L.DocEntry = H.DocEntry
                   WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC')
                  + (SELECT ISNULL(SUM(CASE WHEN L.Qty <> 0 THEN L.ItTotal * L.OpenQty / L.Qty ELSE 0 END), 0)
                     FROM T0810600 H JOIN T0810620 L ON L.DocEntry = H.DocEntry
                     WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC') AS numeric(19,6)) AS DlvBalance,
             CAST((SELECT ISNULL(SUM(L.ItBalance), 0) FROM T0230200 H JOIN T0230220 L ON L.DocEntry = H.DocEntry
                   WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC') AS numeric(19,6)) AS Advance,
             CAST((SELECT ISNULL(SUM(CASE WHEN L.Qty <> 0 THEN L.ItTotal * L.OpenQty / L.Qty ELSE 0 END), 0)
                   FROM T0810300 H JOIN T0810320 L ON L.DocEntry = H.DocEntry
                   WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC' AND H.PreInvoice = 1)
                  AS numeric(19,6)) AS InvoDlvBalance,
             CAST((SELECT ISNULL(SUM(H.OpenDlvBalance), 0) FROM T0810400 H
                   WHERE H.CustomerID = C.CustomerID AND H.DocStatus IN ('AC', 'CL')) AS numeric(19,6)) AS ReturnBalance,
             CAST((SELECT ISNULL(SUM(H.DocBalance), 0) FROM T0810700 H
                   WHERE H.CustomerID = C.CustomerID AND H.DocStatus IN ('AC', 'CL')) AS numeric(19,6)) AS LoanBalance,
             CAST((SELECT ISNULL(SUM(CASE WHEN L.Qty <> 0 THEN L.ItTotal * L.OpenQty / L.Qty ELSE 0 END), 0)
                   FROM T0810100 H JOIN T0810120 L ON L.DocEntry = H.DocEntry
                   WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC') AS numeric(19,6)) AS OrdBalance,
             C.LastSalDate, C.AddressID, C.Address, C.Telephone, C.Fax, C.BalanceCyc, C.ExcDiffCode, C.ExcDiffName,
             C.Project, C.Remark, L.LevelCode AS DistrictCode
      FROM T0108010 C
      LEFT JOIN T0100095 A ON A.AddressID = C.AddressID
      LEFT JOIN T0110100 L ON L.ID = A.DistrictID
      LEFT JOIN T0102010 DA ON DA.AcctID = C.DealAcctID
      LEFT JOIN T0102010 RA ON RA.AcctID = C.RevenueAcctID) Q
