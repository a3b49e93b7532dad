-- SysTag: QX
-- SqlTag: DMCustLinkMan
-- rights: 1810 | open
-- update: TableName=T0100096 | UpdateMode=1 | UpdateFieldList=LinkManID,CustomerID,FirstName,LastName,ShowName,SexCa,JobTitle,BsPhone,BsExt,Mobph,HmPhone,HmExt,Fax,EMail,EMail2,QQ1,QQ2,MSN,MainPage,Birthday,Location,IsTemp,Remark | KeyFieldList=LinkManID

-- Contacts of customers (the customer dialog writes them by key with a level on 1810).
SELECT LinkManID, CustomerID, FirstName, LastName, ShowName, SexCa, JobTitle, BsPhone, BsExt, Mobph, HmPhone,
       HmExt, Fax, EMail, EMail2, QQ1, QQ2, MSN, MainPage, Birthday, Location, IsTemp, Remark
FROM T0100096
WHERE CustomerID IS NOT NULL
