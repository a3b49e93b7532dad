-- SysTag: QX
-- SqlTag: BMListSuppAddress
-- rights: open

-- Addresses of suppliers for the purchase returns' and credit notes'
-- ship-to and pay-to lists (read only); the documents ask for the
-- addresses of one supplier ("WHERE SupplierID = <id>").
SELECT AddressID, SupplierID, Relation, AddrDesc, Postcode, AddPhone, Fax, EMail, DefShipTo, DefPayTo
FROM (SELECT AddressID, SupplierID, Relation, AddrDesc, Postcode, AddPhone, Fax, EMail, DefShipTo, DefPayTo
      FROM T0100095
      WHERE SupplierID IS NOT NULL) TX
