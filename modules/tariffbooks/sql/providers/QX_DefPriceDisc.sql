-- SysTag: QX
-- SqlTag: DefPriceDisc
-- rights: 8030 | guarded
-- update: TableName=T0108140 | UpdateMode=1 | UpdateFieldList=DiscCode,DiscName,DiscDesc,PLCode,DiscObj,CustomerID,CustGroupID,DocStatus,StatusDesc,DiscRat,Comb,Remark | KeyFieldList=DiscCode

-- Sales discount list headers as their editor keeps them. Writes reach
-- T0108140 only, by DiscCode with WHERE on the changed fields.
SELECT DiscCode, DiscName, DiscDesc, PLCode, DiscObj, CustomerID, CustGroupID, DocStatus, StatusDesc, DiscRat, Comb,
       Remark
FROM T0108140
