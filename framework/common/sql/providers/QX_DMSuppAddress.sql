-- SysTag: QX
-- SqlTag: DMSuppAddress
-- rights: 1310 | open
-- update: TableName=T0100095 | UpdateMode=1 | UpdateFieldList=AddressID,SupplierID,Relation,CtryCode,DistrictID,DistrictCode,DistrictDesc,AddrDesc,Postcode,AddPhone,AddPhone2,AddPhone3,AddExt,Fax,EMail,DefPayTo,DefShipTo | KeyFieldList=AddressID

-- Addresses of suppliers (the supplier dialog writes them by key with a level on 1310).
SELECT AddressID, SupplierID, Relation, CtryCode, DistrictID, DistrictCode, DistrictDesc, AddrDesc, Postcode,
       AddPhone, AddPhone2, AddPhone3, AddExt, Fax, EMail, DefPayTo, DefShipTo
FROM T0100095
WHERE SupplierID IS NOT NULL
