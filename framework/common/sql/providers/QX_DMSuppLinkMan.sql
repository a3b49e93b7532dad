-- SysTag: QX
-- SqlTag: DMSuppLinkMan
-- rights: 1310 | open
-- update: TableName=T0100096 | UpdateMode=1 | UpdateFieldList=LinkManID,SupplierID,FirstName,LastName,ShowName,SexCa,JobTitle,BsPhone,BsExt,Mobph,HmPhone,HmExt,Fax,EMail,EMail2,QQ1,QQ2,MSN,MainPage,Birthday,Location,IsTemp,Remark | KeyFieldList=LinkManID

-- Contacts of suppliers (the supplier dialog writes them by key with a level on 1310).
SELECT LinkManID, SupplierID, FirstName, LastName, ShowName, SexCa, JobTitle, BsPhone, BsExt, Mobph, HmPhone,
       HmExt, Fax, EMail, EMail2, QQ1, QQ2, MSN, MainPage, Birthday, Location, IsTemp, Remark
FROM T0100096
WHERE SupplierID IS NOT NULL
