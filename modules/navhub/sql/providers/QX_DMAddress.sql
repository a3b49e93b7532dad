-- SysTag: QX
-- SqlTag: DMAddress
-- rights: 1006 | open
-- update: TableName=T0100095 | UpdateMode=1 | KeyFieldList=AddressID
SELECT AddressID, CustomerID, SupplierID, Relation, CtryCode, AddrDesc, Postcode, AddPhone, AddPhone2, AddPhone3,
       AddExt, Fax, EMail
FROM T0100095
-- Address rows; the parameter wizard edits the company's (T0100000.AddressID).
