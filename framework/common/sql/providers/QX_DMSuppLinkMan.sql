-- SysTag: QX
-- SqlTag: DMSuppLinkMan
-- rights: open

-- Contacts of suppliers (read only here; the supplier editor adds the writes).
SELECT LinkManID, SupplierID, FirstName, LastName, ShowName, SexCa, JobTitle, BsPhone, BsExt, Mobph, HmPhone,
       HmExt, Fax, EMail, EMail2, QQ1, QQ2, MSN, MainPage, Birthday, Location, IsTemp, Remark
FROM T0100096
WHERE SupplierID IS NOT NULL
