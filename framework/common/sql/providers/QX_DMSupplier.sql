-- SysTag: QX
-- SqlTag: DMSupplier
-- rights: open

-- Suppliers (read only) with the level code of the district of their
-- default address, read from the district tree so that it follows moves.
SELECT S.SupplierID, S.SuppCode, S.SuppSName, S.SuppName, S.SuppEName, S.SuppCase, S.SuppStatus, S.ShopCard,
       S.CouTaxNo, S.DocCur, S.EnterpriseKind, S.DealInCase, S.Industry, S.AccBank, S.AccNo, S.DealInContent,
       S.KnownBreed, S.Certificate, S.WebPage, S.SuppGroupID, S.POCode, S.BuyerID, S.PayMethod, S.PayTerm,
       S.LinkManID, S.LinkMan, S.JuriPers, S.RegDate, S.RegAsset, S.EmpCountStr, S.TurnoverStr, S.FactoryArea,
       S.EvaluateDate, S.TrnspCode, S.BizTerm, S.DealAcctID, S.PayAcctID, S.AdvanRat, S.CreditLevel,
       S.CreditValue, S.CreditDays, S.SuppBalance, S.DlvBalance, S.Advance, S.InvoDlvBalance, S.ReturnBalance,
       S.LoanBalance, S.OrdBalance, S.LastPurDate, S.AddressID, S.Address, S.Telephone, S.Fax, S.Project,
       S.Remark, L.LevelCode AS DistrictCode
FROM T0103010 S
LEFT JOIN T0100095 A ON A.AddressID = S.AddressID
LEFT JOIN T0110100 L ON L.ID = A.DistrictID
