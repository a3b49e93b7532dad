-- SysTag: QX
-- SqlTag: DefPriceList
-- rights: 8020, 8021 | guarded
-- update: TableName=T0108130 | UpdateMode=1 | UpdateFieldList=PLCode,PLName,PLDesc,BasePL,PLDisc,RndMthd,StartDate,ExpireDate,ExpireTag,CurrCode,DocStatus,StatusDesc,OGCode,DCCode,SACode,SOCode,Remark | KeyFieldList=PLCode

-- Sales price list headers as their editor keeps them (list 1 is the base
-- list of 8021, every other list belongs to 8020). Writes reach T0108130
-- only, by PLCode with WHERE on the changed fields.
SELECT PLCode, PLName, PLDesc, BasePL, PLDisc, RndMthd, StartDate, ExpireDate, ExpireTag, CurrCode, DocStatus,
       StatusDesc, OGCode, DCCode, SACode, SOCode, Remark
FROM T0108130
