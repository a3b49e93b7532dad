-- SysTag: QX
-- SqlTag: BMListCustAddress
-- rights: open

-- Addresses of customers for the sales documents' ship-to and pay-to lists
-- (read only); the documents ask for the addresses of one customer
-- ("WHERE CustomerID = <id>").
SELECT AddressID, CustomerID, Relation, AddrDesc, Postcode, AddPhone, Fax, EMail, DefShipTo, DefPayTo
FROM (SELECT AddressID, CustomerID, Relation, AddrDesc, Postcode, AddPhone, Fax, EMail, DefShipTo, DefPayTo
      FROM T0100095
      WHERE CustomerID IS NOT NULL) TX
