-- SysTag: QX
-- SqlTag: DMBank
-- rights: 2006, read 2140 | open
-- update: TableName=T0100051 | UpdateMode=1 | UpdateFieldList=BankID,BankName,BankGroupID,BKIsStop,BKAddressID,BKLinkMan,BKRemark | KeyFieldList=BankID

-- The banks (T0100051) with their address row (T0100095 by BKAddressID):
-- region, address text, post code, phones, fax and e-mail. Writes reach the
-- bank row only; the finance set-up writes the address row beside it.
SELECT B.BankID, B.BankName, B.BankGroupID, B.BKIsStop, B.BKAddressID, B.BKLinkMan, B.BKRemark,
       A.AddressID, A.DistrictID, A.DistrictDesc, A.DistrictCode, A.AddrDesc, A.Postcode,
       A.AddPhone, A.AddPhone2, A.AddPhone3, A.AddExt, A.Fax, A.EMail
FROM T0100051 B
LEFT JOIN T0100095 A ON A.AddressID = B.BKAddressID
