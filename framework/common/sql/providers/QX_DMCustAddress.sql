-- SysTag: QX
-- SqlTag: DMCustAddress
-- rights: open

-- Addresses of customers (read only here; the customer editor adds the writes).
SELECT AddressID, CustomerID, Relation, CtryCode, DistrictID, DistrictCode, DistrictDesc, AddrDesc, Postcode,
       AddPhone, AddPhone2, AddPhone3, AddExt, Fax, EMail, DefPayTo, DefShipTo
FROM T0100095
WHERE CustomerID IS NOT NULL
