-- SysTag: QX
-- SqlTag: DefPriceList
-- rights: 8020, 8021 | guarded
-- update: TableName=T0108130 | UpdateMode=1 | UpdateFieldList=PLCode,PLName,PLDesc,BasePL,PLDisc,RndMthd,StartDate,ExpireDate,ExpireTag,CurrCode,DocStatus,StatusDesc,OGCode,DCCode,SACode,SOCode,Remark,MakerID,Ratifier,RatifierID,ApproveDate | KeyFieldList=PLCode

-- Sales price list headers as their editor keeps them (list 1 is the base
-- list of 8021, every other list belongs to 8020). Writes reach T0108130
-- only, by PLCode with WHERE on the changed fields. The bill-header fields
-- the entry base reads come with each row: DocEntry is PLCode, DocNum the
-- list's code PLName, DocDate its StartDate, NumCa the numbering class 1;
-- IsTemp is false; SAID is the area's id.
SELECT PLCode, PLName, PLDesc, BasePL, PLDisc, RndMthd, StartDate, ExpireDate, ExpireTag, CurrCode, DocStatus,
       StatusDesc, OGCode, DCCode, SACode, SOCode, Remark, MakerID, Ratifier, RatifierID, ApproveDate, DocEntry,
       DocNum, DocDate, NumCa, IsTemp, SAID
FROM (SELECT H.PLCode, H.PLName, H.PLDesc, H.BasePL, H.PLDisc, H.RndMthd, H.StartDate, H.ExpireDate, H.ExpireTag,
             H.CurrCode, H.DocStatus, H.StatusDesc, H.OGCode, H.DCCode, H.SACode, H.SOCode, H.Remark, H.MakerID,
             H.Ratifier, H.RatifierID, H.ApproveDate, H.PLCode AS DocEntry, H.PLName AS DocNum,
             H.StartDate AS DocDate, 1 AS NumCa, 0 AS IsTemp, A.SAID
      FROM T0108130 H
      LEFT JOIN T0108103 A ON A.SACode = H.SACode) TX
