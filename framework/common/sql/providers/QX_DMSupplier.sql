-- SysTag: QX
-- SqlTag: DMSupplier
-- rights: open

-- Suppliers as lists show them (read only): identity, names, state, the
-- stored balances and last purchase, the contact and the level code of the
-- district of the default address, read from the district tree so that it
-- follows moves. The supplier file's other columns are added by the
-- editor that writes them.
SELECT S.SupplierID, S.SuppCode, S.SuppSName, S.SuppName, S.SuppEName, S.SuppStatus, S.DocCur, S.SuppBalance,
       S.DlvBalance, S.Advance, S.InvoDlvBalance, S.ReturnBalance, S.LoanBalance, S.OrdBalance, S.CreditValue,
       S.LastPurDate, S.LinkManID, S.LinkMan, S.AddressID, S.Address, S.Telephone, S.Fax, S.Remark,
       L.LevelCode AS DistrictCode
FROM T0103010 S
LEFT JOIN T0100095 A ON A.AddressID = S.AddressID
LEFT JOIN T0110100 L ON L.ID = A.DistrictID
