-- SysTag: QX
-- SqlTag: DMMaterielForBase
-- rights: 1110 | guarded
-- update: TableName=T0101010 | UpdateMode=1 | UpdateFieldList=PartID,PartCode,PartDesc,PartEDesc,Marque,MCa,MCID,MCSID,PartStatus,UMCase,UMCode,CuxUMCase,CuxUM,DynamicUM,PackQtyToInt,QtyDecimal,PriceDecimal,PartFTCode,PartWHCode,AcctCase,CoCase,StandardCost,ABC,MftrID,IsBuy,IsSale,StockMag,IsMake,IsExpendable,IsFixedAssets,IsBatch,IsSerialNumber,LotBatch,SWWData,SearchKey,EANCode,EANCode2,EANCode3,PartDefCheck,PlanCost,IsBeginSerial,UsefulLife,ValidDays,PartDefInfo,PartProp1,PartProp2,PartProp3,PartProp4,PartProp5,PartProp6,PartProp7,PartProp8,PartProp9,PartProp10,PartProp11,PartProp12,PartProp13,PartProp14,PartProp15,PartProp16,PartProp17,PartProp18,PartProp19,PartProp20,AccesCount,LastDate,Remark,Alias,BalancePartID,CoLevel,PartTariffID,TaxItemCode,AvgCost,WarningDays,OutUpperLimit,InUpperLimit,MixBatch,Rounding,HasProduct,IsMakeSCost,IsPlan,IsPhantom,IsConfigure,IsOption,IsFeature,IsGroup,IsOutInLimit,IsDiveIntoRounding,IsAgricultureTax,IsOutTrackIn,IsAloneLocation,IsBalance,IsHire,IsService,Validity,Freeze | KeyFieldList=PartID
-- update: TableName=T0101011 | UpdateMode=1 | UpdateFieldList=PurPartID,PurUM,PurPackUM,PurBasePrice,PurPricLimit,GeneSuppID,POCode,BuyerID,PurPricePol,PartPurTaxID,PurFactor1,PurFactor2,PurFactor3,PurFactor4,PurUMQty,PurPackUMQty | KeyFieldList=PurPartID
-- update: TableName=T0101012 | UpdateMode=1 | UpdateFieldList=SalPartID,SalUM,SalPackUM,SalBasePrice,SalPricLimit,SalPricePol,SalGrossBuyPr,PartSalTaxID,SalFactor1,SalFactor2,SalFactor3,SalFactor4,SalUMQty,SalPackUMQty,SalAddendRate | KeyFieldList=SalPartID
-- update: TableName=T0101016 | UpdateMode=1 | UpdateFieldList=PlanPartID,PlanUM,PlannerID,Msched,PlanOrd,KeyPart,OrdPol,LotPol,IssPol,OrderMerge,PlanRounding,SafeTime,OrlMult,LLC | KeyFieldList=PlanPartID
-- update: TableName=T0101017 | UpdateMode=1 | UpdateFieldList=EngPartID,DrawNo,DrwgLoc,DrwgSize,VerNo,PartLength,PartWidth,PartHeight,PartLwhUM,PartVolume,PartVolUM,PartWeight,PartNetWeight,PartNetWUM | KeyFieldList=EngPartID
-- update: TableName=T010101A | UpdateMode=1 | UpdateFieldList=PartPropID | KeyFieldList=PartPropID

-- The item record dialog's one row: the item (T0101010) joined one to one
-- with its companion rows (purchase T0101011, sales T0101012, planning
-- T0101016, engineering T0101017, custom T010101A), written back to the six
-- tables. A companion key reads as the item's PartID even where the row is
-- missing (an item made before the companions): the server makes the row
-- before the update (see docs/modules.md "The item record"). The display
-- columns: the main and secondary classes (level code, code, name, full
-- name), the main supplier, the base unit's name, the default warehouse's
-- name, the balance item, the purchase and sales units' names and kinds,
-- the input and output tax rates; for the item import, the item group's
-- description, the pack unit's name and its base units (the item's one
-- conversion row of CuxUM), the posting basis' and valuation method's names. The last and lowest prices and their
-- dates are the documents' (in no update list): the server writes a new
-- item's values after its insert (WriteItemHistory) and never changes them
-- on a save. Every listed column is compared in the update's WHERE, so a
-- save of an item another session changed meanwhile fails whole.
SELECT I.PartID, I.PartCode, I.PartDesc, I.PartEDesc, I.Marque, I.MCa, I.MCID, I.MCSID, I.PartStatus, I.UMCase,
       I.UMCode, I.CuxUMCase, I.CuxUM, I.DynamicUM, I.PackQtyToInt, I.QtyDecimal, I.PriceDecimal, I.PartFTCode,
       I.PartWHCode, I.AcctCase, I.CoCase, I.StandardCost, I.ABC, I.MftrID, I.IsBuy, I.IsSale, I.StockMag, I.IsMake,
       I.IsExpendable, I.IsFixedAssets, I.IsBatch, I.IsSerialNumber, I.LotBatch, I.SWWData, I.SearchKey, I.EANCode,
       I.EANCode2, I.EANCode3, I.PartDefCheck, I.PlanCost, I.IsBeginSerial, I.UsefulLife, I.ValidDays, I.PartDefInfo,
       I.PartProp1, I.PartProp2, I.PartProp3, I.PartProp4, I.PartProp5, I.PartProp6, I.PartProp7, I.PartProp8,
       I.PartProp9, I.PartProp10, I.PartProp11, I.PartProp12, I.PartProp13, I.PartProp14, I.PartProp15, I.PartProp16,
       I.PartProp17, I.PartProp18, I.PartProp19, I.PartProp20, I.AccesCount, I.LastDate, I.Remark, I.Alias,
       I.BalancePartID, I.CoLevel, I.PartTariffID, I.TaxItemCode, I.AvgCost, I.WarningDays, I.OutUpperLimit,
       I.InUpperLimit, I.MixBatch, I.Rounding, I.HasProduct, I.IsMakeSCost, I.IsPlan, I.IsPhantom, I.IsConfigure,
       I.IsOption, I.IsFeature, I.IsGroup, I.IsOutInLimit, I.IsDiveIntoRounding, I.IsAgricultureTax, I.IsOutTrackIn,
       I.IsAloneLocation, I.IsBalance, I.IsHire, I.IsService, I.Validity, I.Freeze,
       ISNULL(P.PurPartID, I.PartID) AS PurPartID, P.PurUM, P.PurPackUM, P.PurBasePrice, P.PurPricLimit,
       P.LastPurPric, P.LowPurPric, P.LastPurDate, P.GeneSuppID, P.POCode, P.BuyerID, P.PurPricePol, P.PartPurTaxID,
       P.PurFactor1, P.PurFactor2, P.PurFactor3, P.PurFactor4, P.PurUMQty, P.PurPackUMQty,
       ISNULL(S.SalPartID, I.PartID) AS SalPartID, S.SalUM, S.SalPackUM, S.SalBasePrice, S.SalPricLimit,
       S.LastSalPric, S.LastSalDate, ISNULL(S.SalPricePol, 0) AS SalPricePol, S.SalGrossBuyPr, S.PartSalTaxID,
       S.SalFactor1, S.SalFactor2, S.SalFactor3, S.SalFactor4, S.SalUMQty, S.SalPackUMQty, S.SalAddendRate,
       ISNULL(N.PlanPartID, I.PartID) AS PlanPartID, N.PlanUM, N.PlannerID, N.Msched, N.PlanOrd, N.KeyPart, N.OrdPol,
       N.LotPol, N.IssPol, N.OrderMerge, N.PlanRounding, N.SafeTime, N.OrlMult, N.LLC,
       ISNULL(E.EngPartID, I.PartID) AS EngPartID, E.DrawNo, E.DrwgLoc, E.DrwgSize, E.VerNo, E.PartLength,
       E.PartWidth, E.PartHeight, E.PartLwhUM, E.PartVolume, E.PartVolUM, E.PartWeight, E.PartNetWeight,
       E.PartNetWUM, ISNULL(A.PartPropID, I.PartID) AS PartPropID, C.LevelCode AS MCLevelCode, C.MCCode, C.MCName,
       C.FullName AS MCFullName, C2.MCCode AS MCSCode, C2.MCName AS MCSName, C2.FullName AS MCSFullName,
       G.SuppCode AS GeneSuppCode, G.SuppName AS GeneSuppName, U.UMName, W.WHName AS DefWHName,
       B.PartCode AS BalancePartCode, B.PartDesc AS BalancePartDesc, PU.UMName AS PurUMName, PU.UMCase AS PurUMCase,
       SU.UMName AS SalUMName, SU.UMCase AS SalUMCase, PT.TaxRate AS PurTaxRate, ST.TaxRate AS SalTaxRate,
       MG.MCaDesc, CU.UMName AS CuxUMName, CA.Gene AS CuxUMQty, PA.Remark AS AcctCaseDesc, PC.Remark AS CoCaseDesc
FROM T0101010 I
LEFT JOIN T0101011 P ON P.PurPartID = I.PartID
LEFT JOIN T0101012 S ON S.SalPartID = I.PartID
LEFT JOIN T0101016 N ON N.PlanPartID = I.PartID
LEFT JOIN T0101017 E ON E.EngPartID = I.PartID
LEFT JOIN T010101A A ON A.PartPropID = I.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0101001 C2 ON C2.MCID = I.MCSID
LEFT JOIN T0103010 G ON G.SupplierID = P.GeneSuppID
LEFT JOIN T0100045 U ON U.UMCode = I.UMCode
LEFT JOIN T0100030 W ON W.FTCode = I.PartFTCode AND W.WHCode = I.PartWHCode
LEFT JOIN T0101010 B ON B.PartID = I.BalancePartID
LEFT JOIN T0100045 PU ON PU.UMCode = P.PurUM
LEFT JOIN T0100045 SU ON SU.UMCode = S.SalUM
LEFT JOIN T0100110 PT ON PT.TaxID = P.PartPurTaxID
LEFT JOIN T0100110 ST ON ST.TaxID = S.PartSalTaxID
LEFT JOIN T0101000 MG ON MG.MCa = I.MCa
LEFT JOIN T0100045 CU ON CU.UMCode = I.CuxUM
LEFT JOIN T0100046 CA ON CA.PartID = I.PartID AND CA.UMCode = I.CuxUM
LEFT JOIN T0100006 PA ON PA.PropType = 'AcctCase' AND PA.PropValue = I.AcctCase
LEFT JOIN T0100006 PC ON PC.PropType = 'WHCoCase' AND PC.PropValue = I.CoCase
