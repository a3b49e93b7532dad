-- SysTag: QX
-- SqlTag: DMCustomer
-- rights: open

-- Customers as lists show them (read only): identity, names, state, the
-- stored balances and last sale, the contact and the level code of the
-- district of the default address, read from the district tree so that it
-- follows moves. The customer file's other columns are added by the
-- editor that writes them.
SELECT C.CustomerID, C.CustCode, C.CustSName, C.CustName, C.CustEName, C.CustStatus, C.FTCode, C.DocCur,
       C.CustBalance, C.DlvBalance, C.Advance, C.InvoDlvBalance, C.ReturnBalance, C.LoanBalance, C.OrdBalance,
       C.CreditValue, C.LastSalDate, C.LinkManID, C.LinkMan, C.AddressID, C.Address, C.Telephone, C.Fax, C.Remark,
       L.LevelCode AS DistrictCode
FROM T0108010 C
LEFT JOIN T0100095 A ON A.AddressID = C.AddressID
LEFT JOIN T0110100 L ON L.ID = A.DistrictID
