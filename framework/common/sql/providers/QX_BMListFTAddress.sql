-- SysTag: QX
-- SqlTag: BMListFTAddress
-- rights: open

-- Addresses of plants for the purchase documents' ship-to and pay-to
-- lists (read only); the documents ask for the addresses of one plant
-- ("WHERE FTCode = '<code>'"). A plant's addresses are the rows of T0100095
-- that carry its FTCode.
SELECT AddressID, FTCode, Relation, AddrDesc, Postcode, AddPhone, Fax, EMail, DefShipTo, DefPayTo
FROM (SELECT AddressID, FTCode, Relation, AddrDesc, Postcode, AddPhone, Fax, EMail, DefShipTo, DefPayTo
      FROM T0100095
      WHERE FTCode IS NOT NULL) TX
