-- SysTag: QX
-- SqlTag: DMCustAddress
-- rights: 1810 | open
-- update: TableName=T0100095 | UpdateMode=1 | UpdateFieldList=AddressID,CustomerID,Relation,CtryCode,DistrictID,DistrictCode,DistrictDesc,AddrDesc,Postcode,AddPhone,AddPhone2,AddPhone3,AddExt,Fax,EMail,DefPayTo,DefShipTo | KeyFieldList=AddressID

-- Addresses of customers (the customer dialog writes them by key with a level on 1810).
SELECT AddressID, CustomerID, Relation, CtryCode, DistrictID, DistrictCode, DistrictDesc, AddrDesc, Postcode,
       AddPhone, AddPhone2, AddPhone3, AddExt, Fax, EMail, DefPayTo, DefShipTo
FROM T0100095
WHERE CustomerID IS NOT NULL
