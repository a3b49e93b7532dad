-- SysTag: QX
-- SqlTag: DMMaterielImage
-- rights: 1110 | guarded
-- update: TableName=T0101018 | UpdateMode=2 | UpdateFieldList=PartID,ItNo,DrwgImage,Remark | KeyFieldList=PartID,ItNo

-- The item's design picture (the item record's design tab), saved with the
-- item in its transaction. Updates go by key: a picture is never compared.
SELECT PartID, ItNo, DrwgImage, Remark
FROM T0101018
