-- SysTag: QX
-- SqlTag: DMMateriel
-- rights: 1110 | guarded
-- update: TableName=T0101010 | UpdateMode=1 | UpdateFieldList=PartID,PartStatus,AccesCount,PartDesc,Marque,PartEDesc,Alias,QtyDecimal,PriceDecimal,SWWData,SearchKey,IsBuy,IsSale,IsMake,Remark,PartProp1,PartProp2,PartProp3,PartProp4,PartProp5,PartProp6,PartProp7,PartProp8,PartProp9,PartProp10,PartProp11,PartProp12,PartProp13,PartProp14,PartProp15,PartProp16,PartProp17,PartProp18,PartProp19,PartProp20 | KeyFieldList=PartID

-- The item list (BDMT): every item with its main class (MCCode, MCName,
-- MCLevelCode), its base unit's name and its default warehouse's name
-- (DefWHName, the warehouse PartWHCode of the default site PartFTCode).
-- The list writes the status and the attachment count; the batch edit the
-- descriptive columns, flags and properties (every listed column compared
-- in the update's WHERE: a row another session changed meanwhile is
-- refused); the record dialog owns the other columns.
SELECT I.PartID, I.PartStatus, I.PartCode, I.PartDesc, I.PartEDesc, I.UMCode, U.UMName, I.CuxUM, I.MCID, C.MCCode,
       C.MCName, C.LevelCode AS MCLevelCode, I.LotBatch, I.MCa, I.PartFTCode, I.PartWHCode, W.WHName AS DefWHName,
       I.EANCode, I.EANCode2, I.EANCode3, I.SWWData, I.SearchKey, I.AcctCase, I.CoCase, I.AccesCount, I.LastDate,
       I.Remark, I.Marque, I.Alias, I.MCSID, I.QtyDecimal, I.PriceDecimal, I.IsBuy, I.IsSale, I.IsMake, I.IsPlan,
       I.PartProp1, I.PartProp2, I.PartProp3, I.PartProp4, I.PartProp5, I.PartProp6, I.PartProp7, I.PartProp8, I.PartProp9, I.PartProp10,
       I.PartProp11, I.PartProp12, I.PartProp13, I.PartProp14, I.PartProp15, I.PartProp16, I.PartProp17, I.PartProp18, I.PartProp19, I.PartProp20
FROM T0101010 I
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100045 U ON U.UMCode = I.UMCode
LEFT JOIN T0100030 W ON W.FTCode = I.PartFTCode AND W.WHCode = I.PartWHCode
