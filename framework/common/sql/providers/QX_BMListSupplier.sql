-- SysTag: QX
-- SqlTag: BMListSupplier
-- rights: open

-- Suppliers for the look-ups of bills (read only): identity, names,
-- state, the contact, the trade defaults a bill header takes and the last
-- purchase date (the look-ups' order), the bank (AccBank, AccNo) and the
-- payable (DealAcct…: code, full name, check-item format) and paying
-- (PayAcct…: code, name, currency) accounts, which payments take.
-- SuppBalance is the supplier's balance: the signed sum (Direction x
-- DocBalance) of its approved open items in T0228200, as GetSuppBalance
-- answers; the delivery, return, loan and advance balances beside it (an
-- order's supplier balance on its change) are the sums QX_DMSupplier
-- describes. No stored balance column of T0103010 is read. RevenueAcctID, RevenueAcctCode,
-- RevenueAcctName and RevenueAcctCurr are empty: suppliers keep no
-- receiving account, so the income document's temporary-account switch
-- falls through to the bank-transfer account for a supplier. A derived table,
-- so conditions name every column unqualified.
SELECT SupplierID, SuppCode, SuppSName, SuppName, SuppEName, SuppStatus, DocCur, SuppGroupID, POCode, BuyerID,
       PayMethod, PayTerm, LinkManID, LinkMan, TrnspCode, BizTerm, CreditLevel, CreditValue, CreditDays, SuppBalance,
       DlvBalance, ReturnBalance, LoanBalance, Advance, LastPurDate, Address, Telephone, Fax, Project, Remark, AccBank, AccNo, DealAcctID, DealAcctCode, DealAcctName,
       DealAcctFormat, PayAcctID, PayAcctCode, PayAcctName, PayAcctCurr, RevenueAcctID, RevenueAcctCode, RevenueAcctName,
       RevenueAcctCurr
FROM (SELECT S.SupplierID, S.SuppCode, S.SuppSName, S.SuppName, S.SuppEName, S.SuppStatus, S.DocCur, S.SuppGroupID,
             S.POCode, S.BuyerID, S.PayMethod, S.PayTerm, S.LinkManID, S.LinkMan, S.TrnspCode, S.BizTerm,
             S.CreditLevel, S.CreditValue, S.CreditDays,
             CAST((SELECT COALESCE(SUM(P.Direction * P.DocBalance), 0) FROM T0228200 P
                   WHERE P.SupplierID = S.SupplierID AND P.DocStatus = 'AC') AS numeric(19,6)) AS SuppBalance,
             CAST((SELECT COALESCE(SUM(R.OpenDlvBalance), 0) FROM T0330200 R
                   WHERE R.SupplierID = S.SupplierID AND R.DocStatus = 'AC') AS numeric(19,6)) AS DlvBalance,
             CAST((SELECT COALESCE(SUM(L.OpenQty * COALESCE(L.Price, 0) * COALESCE(L.ExchRate, 1)), 0)
                   FROM T0330400 H JOIN T0330420 L ON L.DocEntry = H.DocEntry
                   WHERE H.SupplierID = S.SupplierID AND H.DocStatus = 'AC') AS numeric(19,6)) AS ReturnBalance,
             CAST((SELECT COALESCE(SUM(P.DocBalance), 0) FROM T0228200 P
                   WHERE P.SupplierID = S.SupplierID AND P.DocStatus = 'AC' AND P.BaseType = 3307) AS numeric(19,6)) AS LoanBalance,
             CAST((SELECT COALESCE(SUM(P.DocBalance), 0) FROM T0228200 P
                   WHERE P.SupplierID = S.SupplierID AND P.DocStatus = 'AC' AND P.BaseType = 2202) AS numeric(19,6)) AS Advance,
             S.LastPurDate, S.Address, S.Telephone, S.Fax, S.Project, S.Remark, S.AccBank, S.AccNo, S.DealAcctID,
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = S.DealAcctID) AS nvarchar(68)) AS DealAcctCode,
             CAST((SELECT A.FullName FROM T0102010 A WHERE A.AcctID = S.DealAcctID) AS nvarchar(400)) AS DealAcctName,
             CAST((SELECT A.ACItemFormat FROM T0102010 A WHERE A.AcctID = S.DealAcctID) AS nvarchar(200)) AS DealAcctFormat,
             S.PayAcctID,
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = S.PayAcctID) AS nvarchar(68)) AS PayAcctCode,
             CAST((SELECT A.AcctName FROM T0102010 A WHERE A.AcctID = S.PayAcctID) AS nvarchar(128)) AS PayAcctName,
             CAST((SELECT A.CurrCode FROM T0102010 A WHERE A.AcctID = S.PayAcctID) AS nvarchar(8)) AS PayAcctCurr,
             CAST(NULL AS int) AS RevenueAcctID, CAST(NULL AS nvarchar(68)) AS RevenueAcctCode,
             CAST(NULL AS nvarchar(128)) AS RevenueAcctName, CAST(NULL AS nvarchar(8)) AS RevenueAcctCurr
      FROM T0103010 S) Q
