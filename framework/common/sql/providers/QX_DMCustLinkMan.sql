-- SysTag: QX
-- SqlTag: DMCustLinkMan
-- rights: open

-- Contacts of customers (read only here; the customer editor adds the writes).
SELECT LinkManID, CustomerID, FirstName, LastName, ShowName, SexCa, JobTitle, BsPhone, BsExt, Mobph, HmPhone,
       HmExt, Fax, EMail, EMail2, QQ1, QQ2, MSN, MainPage, Birthday, Location, IsTemp, Remark
FROM T0100096
WHERE CustomerID IS NOT NULL
