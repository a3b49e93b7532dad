-- SysTag: QX
-- SqlTag: DMMateriel
-- rights: 1110 | guarded
-- update: TableName=T0101010 | UpdateMode=1 | UpdateFieldList=PartID,PartStatus,AccesCount | KeyFieldList=PartID

-- The item list (BDMT): every item with its main class (MCCode, MCName,
-- MCLevelCode), its base unit's name and its default warehouse's name
-- (DefWHName, the warehouse PartWHCode of the default site PartFTCode).
-- The list writes the status and the attachment count only; the record
-- dialog and the bulk edits own the other columns.
SELECT I.PartID, I.PartStatus, I.PartCode, I.PartDesc, I.PartEDesc, I.UMCode, U.UMName, I.CuxUM, I.MCID, C.MCCode,
       C.MCName, C.LevelCode AS MCLevelCode, I.LotBatch, I.MCa, I.PartFTCode, I.PartWHCode, W.WHName AS DefWHName,
       I.EANCode, I.EANCode2, I.EANCode3, I.SWWData, I.SearchKey, I.AcctCase, I.CoCase, I.AccesCount, I.LastDate,
       I.Remark
FROM T0101010 I
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100045 U ON U.UMCode = I.UMCode
LEFT JOIN T0100030 W ON W.FTCode = I.PartFTCode AND W.WHCode = I.PartWHCode
