-- SysTag: QX
-- SqlTag: DMMaterieForInv
-- rights: 1110 | guarded
-- update: TableName=T0101013 | UpdateMode=1 | UpdateFieldList=InvPartID,InvFTCode,InvWHCode,InvUM,InvPackUM,InvSafeStock,InvMaxTotal,InvMinTotal,InvLock,InvWain,InvLocation,InvPeriodUM,InvPeriod,InvPeriodDay,InvInspDate | KeyFieldList=InvPartID,InvFTCode,InvWHCode

-- An item's warehouse rows as the item record keeps them: the settings
-- (units, limits, lock, bin, count cycle) are written; the stock figures,
-- values, movement dates and the count dates (InvCntDate, InvNextCntDate,
-- which the stock count keeps) are in no update list. A new row's
-- InvLastDate, StockOpeningDate and count dates are written by the server
-- after its insert.
SELECT I.InvPartID, I.InvFTCode, I.InvWHCode, W.WHName, I.InvUM, ISNULL(U.UMName, I.InvUM) AS UMName, I.InvPackUM,
       ISNULL(PU.UMName, I.InvPackUM) AS PackUMName, I.InvCurr, I.InvCurrPack, I.InvConsign, I.InvConsignPack,
       I.InvAssignee, I.InvAssigneePack, I.InvAllocated, I.InvInOrder, I.InvPlanQty, I.InvRemain, I.InvFreeze,
       I.InvUseless, I.InvChecking, I.InvUsable, I.InvSafeStock, I.InvMaxTotal, I.InvMinTotal, I.InvAvgValue,
       I.InvAvgPrice, I.InvLock, I.InvWain, I.InvLocation, I.InvPeriodUM, I.InvPeriod, I.InvPeriodDay, I.InvCntDate,
       I.InvNextCntDate, I.InvCntint, I.InvInspDate, I.InvInDate, I.InvOutDate, I.InvLastDate, I.StockOpeningDate
FROM T0101013 I
LEFT JOIN T0100030 W ON W.FTCode = I.InvFTCode AND W.WHCode = I.InvWHCode
LEFT JOIN T0100045 U ON U.UMCode = I.InvUM
LEFT JOIN T0100045 PU ON PU.UMCode = I.InvPackUM
