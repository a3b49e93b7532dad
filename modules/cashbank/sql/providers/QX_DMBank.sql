-- SysTag: QX
-- SqlTag: DMBank
-- rights: 2006, read 2140 | open
-- update: TableName=T0100051 | UpdateMode=1 | UpdateFieldList=BankID,BankName,BankGroupID,BKIsStop,BKAddressID,BKLinkMan,BKRemark | KeyFieldList=BankID
-- update: TableName=T0100095 | UpdateMode=1 | UpdateFieldList=AddressID,DistrictID,DistrictDesc,DistrictCode,AddrDesc,Postcode,AddPhone,AddPhone2,AddPhone3,AddExt,Fax,EMail | KeyFieldList=AddressID

-- The banks (T0100051) with their address row (T0100095 by BKAddressID):
-- region, address text, post code, phones, fax and e-mail, and the group's
-- name. A save writes the bank row and its address row (the finance
-- set-up's bank editor).
SELECT B.BankID, B.BankName, B.BankGroupID, B.BKIsStop, B.BKAddressID, B.BKLinkMan, B.BKRemark,
       A.AddressID, A.DistrictID, A.DistrictDesc, A.DistrictCode, A.AddrDesc, A.Postcode,
       A.AddPhone, A.AddPhone2, A.AddPhone3, A.AddExt, A.Fax, A.EMail, G.BankGroupName
FROM T0100051 B
LEFT JOIN T0100095 A ON A.AddressID = B.BKAddressID
LEFT JOIN T0100050 G ON G.BankGroupID = B.BankGroupID
