-- SysTag: QX
-- SqlTag: DMCustomer
-- rights: open

-- Customers as lists show them (read only): identity, names, state, the
-- stored balances and last sale, the contact and the level code of the
-- district of the default address, read from the district tree so that it
-- follows moves; the customer file's columns with the names of the
-- receivable and receipt accounts. The editor that writes customers adds
-- the update table.
SELECT C.CustomerID, C.CustCode, C.CustSName, C.CustName, C.CustEName, C.CustCase, C.CustStatus, C.ShopCard, C.CouTaxNo,
       C.DocCur, C.EnterpriseKind, C.DealInCase, C.Industry, C.Certificate, C.WebPage, C.FTCode, C.CustGroupID, C.DCCode,
       C.SACode, C.SOCode, C.SpID, C.LinkManID, C.LinkMan, C.JuriPers, C.RegDate, C.RegAsset, C.EmpCountStr,
       C.TurnoverStr, C.FactoryArea, C.LtCmRC, C.DealInContent, C.AccBank, C.AccNo, C.PayMethod, C.PayTerm, C.TrnspCode,
       C.BizTerm, C.DealAcctID, DA.AcctCode AS DealAcctCode, DA.AcctName AS DealAcctName, C.RevenueAcctID,
       RA.AcctCode AS RevenueAcctCode, RA.AcctName AS RevenueAcctName, C.CreditLevel, C.CreditValue, C.CreditDays,
       C.DlvLead, C.PLCode, C.DiscCode, C.TempCust, C.AdvanRat, C.Bailment, C.CustPart,
       C.CustBalance, C.DlvBalance, C.Advance, C.InvoDlvBalance, C.ReturnBalance, C.LoanBalance, C.OrdBalance,
       C.LastSalDate, C.AddressID, C.Address, C.Telephone, C.Fax, C.BalanceCyc, C.ExcDiffCode, C.ExcDiffName,
       C.Project, C.Remark, L.LevelCode AS DistrictCode
FROM T0108010 C
LEFT JOIN T0100095 A ON A.AddressID = C.AddressID
LEFT JOIN T0110100 L ON L.ID = A.DistrictID
LEFT JOIN T0102010 DA ON DA.AcctID = C.DealAcctID
LEFT JOIN T0102010 RA ON RA.AcctID = C.RevenueAcctID
