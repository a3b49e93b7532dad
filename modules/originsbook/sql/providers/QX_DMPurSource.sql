-- SysTag: QX
-- SqlTag: DMPurSource
-- rights: 3611 | guarded
-- update: TableName=T0360010 | UpdateMode=1 | UpdateFieldList=SourceID,SupplierID,PartID,PartIndex,PartNum,SuppPDesc,UMCode,Price,FeePrice,DefProp0,DefProp1,DefProp2,DefProp3,DefProp4,DefProp5,DefProp6,DefProp7,DefProp8,DefProp9,Source,PartStatus,FixLead,VarLead,AskDate,ValidFrom,ValidTo,Qty,BusiTotal,CurrStock,FreeTxt,AccesCount | KeyFieldList=SourceID

-- The item sources of suppliers as their list and entry dialog keep them: one
-- row of T0360010 with the party's code and name, the item's code,
-- description, class and group, its property checks and fixed columns
-- (PartProp1 to PartProp20, read only) and the unit's name. Writes reach
-- the table only, by the key with WHERE on the changed fields.
SELECT S.SourceID, S.SupplierID, P.SuppCode, P.SuppName, S.PartID, I.PartCode, I.PartCode AS ItemCode, I.PartDesc, S.PartIndex,
       S.PartNum, S.SuppPDesc, S.UMCode, U.UMName, S.Price, S.FeePrice,
       S.DefProp0, S.DefProp1, S.DefProp2, S.DefProp3, S.DefProp4, S.DefProp5, S.DefProp6, S.DefProp7, S.DefProp8,
       S.DefProp9, S.Source, S.PartStatus, S.FixLead, S.VarLead, S.AskDate, S.ValidFrom, S.ValidTo, S.Qty,
       S.BusiTotal, S.CurrStock, S.FreeTxt, S.AccesCount, I.PartDefCheck, I.PartDefInfo,
       I.PartProp1, I.PartProp2, I.PartProp3, I.PartProp4, I.PartProp5, I.PartProp6, I.PartProp7, I.PartProp8, I.PartProp9, I.PartProp10,
       I.PartProp11, I.PartProp12, I.PartProp13, I.PartProp14, I.PartProp15, I.PartProp16, I.PartProp17, I.PartProp18, I.PartProp19, I.PartProp20,
       I.MCa, I.MCID, C.MCCode, C.MCName
FROM T0360010 S
JOIN T0101010 I ON I.PartID = S.PartID
LEFT JOIN T0103010 P ON P.SupplierID = S.SupplierID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100045 U ON U.UMCode = S.UMCode
