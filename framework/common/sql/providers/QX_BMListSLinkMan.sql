-- SysTag: QX
-- SqlTag: BMListSLinkMan
-- rights: open

-- Contacts of suppliers for the bills' header lists (read only); bills ask for
-- the contacts of one partner ("WHERE SupplierID = <id>").
SELECT LinkManID, SupplierID, ShowName, FirstName, LastName, JobTitle, BsPhone, BsExt, Mobph, EMail, Remark
FROM (SELECT LinkManID, SupplierID, ShowName, FirstName, LastName, JobTitle, BsPhone, BsExt, Mobph, EMail, Remark
      FROM T0100096
      WHERE SupplierID IS NOT NULL) TX
