-- SysTag: QX
-- SqlTag: DMSupplier
-- rights: open

-- Suppliers as lists show them (read only): identity, names, state, the
-- stored balances and last purchase, the contact and the level code of the
-- district of the default address, read from the district tree so that it
-- follows moves; the supplier file's columns with the names of the
-- payable and payment accounts. The editor that writes suppliers adds
-- the update table.
SELECT S.SupplierID, S.SuppCode, S.SuppSName, S.SuppName, S.SuppEName, S.SuppCase, S.SuppStatus, S.ShopCard,
       S.CouTaxNo, S.DocCur, S.EnterpriseKind, S.DealInCase, S.Industry, S.AccBank, S.AccNo, S.DealInContent,
       S.KnownBreed, S.Certificate, S.WebPage, S.SuppGroupID, S.POCode, S.BuyerID, S.PayMethod, S.PayTerm,
       S.LinkManID, S.LinkMan, S.JuriPers, S.RegDate, S.RegAsset, S.EmpCountStr, S.TurnoverStr, S.FactoryArea,
       S.EvaluateDate, S.TrnspCode, S.BizTerm, S.DealAcctID, DA.AcctCode AS DealAcctCode, DA.AcctName AS DealAcctName,
       S.PayAcctID, PA.AcctCode AS PayAcctCode, PA.AcctName AS PayAcctName, S.AdvanRat, S.CreditLevel,
       S.CreditValue, S.CreditDays, S.PRI, S.DlvLead, S.SubContract, S.SuppBalance, S.DlvBalance, S.Advance,
       S.InvoDlvBalance, S.ReturnBalance, S.LoanBalance, S.OrdBalance, S.LastPurDate, S.AddressID, S.Address,
       S.Telephone, S.Fax, S.BalanceCyc, S.ExcDiffCode, S.ExcDiffName, S.Project, S.Remark,
       L.LevelCode AS DistrictCode
FROM T0103010 S
LEFT JOIN T0100095 A ON A.AddressID = S.AddressID
LEFT JOIN T0110100 L ON L.ID = A.DistrictID
LEFT JOIN T0102010 DA ON DA.AcctID = S.DealAcctID
LEFT JOIN T0102010 PA ON PA.AcctID = S.PayAcctID
