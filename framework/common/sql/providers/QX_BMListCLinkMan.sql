-- SysTag: QX
-- SqlTag: BMListCLinkMan
-- rights: open

-- Contacts of customers for the bills' header lists (read only); bills ask for
-- the contacts of one partner ("WHERE CustomerID = <id>").
SELECT LinkManID, CustomerID, ShowName, FirstName, LastName, JobTitle, BsPhone, BsExt, Mobph, EMail, Remark
FROM (SELECT LinkManID, CustomerID, ShowName, FirstName, LastName, JobTitle, BsPhone, BsExt, Mobph, EMail, Remark
      FROM T0100096
      WHERE CustomerID IS NOT NULL) TX
