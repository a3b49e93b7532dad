-- SysTag: QX
-- SqlTag: DMAddress
-- rights: 1006 | open
-- update: TableName=T0100095 | UpdateMode=1 | UpdateFieldList=AddressID,CustomerID,SupplierID,Relation,CtryCode,DistrictID,DistrictCode,DistrictDesc,AddrDesc,Postcode,AddPhone,AddPhone2,AddPhone3,AddExt,Fax,EMail | KeyFieldList=AddressID
SELECT a.AddressID, a.CustomerID, a.SupplierID, a.Relation, a.CtryCode, a.DistrictID, a.DistrictCode, a.DistrictDesc,
       a.AddrDesc, a.Postcode, a.AddPhone, a.AddPhone2, a.AddPhone3, a.AddExt, a.Fax, a.EMail, d.LevelCode
FROM T0100095 a
LEFT JOIN T0110100 d ON d.ID = a.DistrictID
-- Address rows of the company (T0100000.AddressID), the customers and the
-- suppliers; the parameter wizard edits the company's. LevelCode is the
-- live code of the district the address names (the district tree refuses
-- to delete a district in use).
