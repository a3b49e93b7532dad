-- SysTag: QX
-- SqlTag: BMListCustomer
-- rights: open

-- Customers for the look-ups of bills (read only): identity, names,
-- state, the contact, the trade defaults a bill header takes and the last
-- sale date (the look-ups' order), the bank (AccBank, AccNo) and the
-- receivable (DealAcct…) and receiving (RevenueAcct…) accounts with their
-- code, name, check-item format and currency, which receipts take.
--
-- Credit figures (the sales documents' credit check), each summed over the
-- customer's documents in local currency, 0 when there are none:
--   CreditValue    the customer's credit line.
--   CustBalance    open receivables: DocBalance of approved ("AC") and
--                  closed ("CL") sales invoices (8103, T0810300) and
--                  opening receivables (8113, T0811300).
--   DlvBalance     delivered, not yet invoiced: the open part
--                  ItTotal x OpenQty / Qty of the lines of approved sales
--                  deliveries (8102, T0810200/T0810220) and consignment
--                  deliveries (8106, T0810600/T0810620).
--   Advance        advance money not yet applied to a bill: ItBalance of
--                  the lines of approved sales receipts (2302,
--                  T0230200/T0230220).
--   LoanBalance    open credit notes: DocBalance of approved and closed
--                  credit notes (8107, T0810700).
--   ReturnBalance  returns not yet credited: OpenDlvBalance of approved and
--                  closed sales returns (8104, T0810400).
--   InvoDlvBalance invoiced, not yet delivered: the open part
--                  ItTotal x OpenQty / Qty of the lines of approved
--                  pre-invoiced sales invoices (8103 with PreInvoice 1,
--                  T0810300/T0810320); not a credit figure (the invoice
--                  is in CustBalance already).
-- QX_DMCustomer shows the same sums (the customer balance table).
-- server/routines/SalCredit computes the same sums with the customer's row
-- locked.
SELECT C.CustomerID, C.CustCode, C.CustSName, C.CustName, C.CustEName, C.CustStatus, C.DocCur, C.FTCode, C.CustGroupID,
       C.DCCode, C.SACode, C.SOCode, C.SpID, C.LinkManID, C.LinkMan, C.PayMethod, C.PayTerm, C.TrnspCode, C.BizTerm,
       C.CreditLevel, ISNULL(C.CreditValue, 0) AS CreditValue, C.CreditDays, C.PLCode, C.DiscCode, C.TempCust,
       (SELECT ISNULL(SUM(H.DocBalance), 0) FROM T0810300 H
        WHERE H.CustomerID = C.CustomerID AND H.DocStatus IN ('AC', 'CL'))
       + (SELECT ISNULL(SUM(H.DocBalance * COALESCE(H.Direction, 1)), 0) FROM T0811300 H
          WHERE H.CustomerID = C.CustomerID AND H.DocStatus IN ('AC', 'CL')) AS CustBalance,
       (SELECT ISNULL(SUM(CASE WHEN L.Qty <> 0 THEN L.ItTotal * L.OpenQty / L.Qty ELSE 0 END), 0)
        FROM T0810200 H JOIN T0810220 L ON L.DocEntry = H.DocEntry
        WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC')
       + (SELECT ISNULL(SUM(CASE WHEN L.Qty <> 0 THEN L.ItTotal * L.OpenQty / L.Qty ELSE 0 END), 0)
          FROM T0810600 H JOIN T0810620 L ON L.DocEntry = H.DocEntry
          WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC') AS DlvBalance,
       (SELECT ISNULL(SUM(L.ItBalance), 0) FROM T0230200 H JOIN T0230220 L ON L.DocEntry = H.DocEntry
        WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC') AS Advance,
       (SELECT ISNULL(SUM(H.DocBalance), 0) FROM T0810700 H
        WHERE H.CustomerID = C.CustomerID AND H.DocStatus IN ('AC', 'CL')) AS LoanBalance,
       (SELECT ISNULL(SUM(H.OpenDlvBalance), 0) FROM T0810400 H
        WHERE H.CustomerID = C.CustomerID AND H.DocStatus IN ('AC', 'CL')) AS ReturnBalance,
       CAST((SELECT ISNULL(SUM(CASE WHEN L.Qty <> 0 THEN L.ItTotal * L.OpenQty / L.Qty ELSE 0 END), 0)
             FROM T0810300 H JOIN T0810320 L ON L.DocEntry = H.DocEntry
             WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC' AND H.PreInvoice = 1)
            AS numeric(19,6)) AS InvoDlvBalance,
       C.LastSalDate, C.Address, C.Telephone, C.Fax, C.Project, C.Remark, C.AccBank, C.AccNo, C.DealAcctID,
       CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = C.DealAcctID) AS nvarchar(68)) AS DealAcctCode,
       CAST((SELECT A.FullName FROM T0102010 A WHERE A.AcctID = C.DealAcctID) AS nvarchar(400)) AS DealAcctName,
       CAST((SELECT A.ACItemFormat FROM T0102010 A WHERE A.AcctID = C.DealAcctID) AS nvarchar(200)) AS DealAcctFormat,
       C.RevenueAcctID,
       CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = C.RevenueAcctID) AS nvarchar(68)) AS RevenueAcctCode,
       CAST((SELECT A.AcctName FROM T0102010 A WHERE A.AcctID = C.RevenueAcctID) AS nvarchar(128)) AS RevenueAcctName,
       CAST((SELECT A.CurrCode FROM T0102010 A WHERE A.AcctID = C.RevenueAcctID) AS nvarchar(8)) AS RevenueAcctCurr
FROM T0108010 C
