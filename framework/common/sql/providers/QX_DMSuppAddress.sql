-- SysTag: QX
-- SqlTag: DMSuppAddress
-- rights: open

-- Addresses of suppliers (read only here; the supplier editor adds the writes).
SELECT AddressID, SupplierID, Relation, CtryCode, DistrictID, DistrictCode, DistrictDesc, AddrDesc, Postcode,
       AddPhone, AddPhone2, AddPhone3, AddExt, Fax, EMail, DefPayTo, DefShipTo
FROM T0100095
WHERE SupplierID IS NOT NULL
