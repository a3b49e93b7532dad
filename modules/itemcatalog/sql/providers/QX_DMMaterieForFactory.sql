-- SysTag: QX
-- SqlTag: DMMaterieForFactory
-- rights: 1110 | guarded
-- update: TableName=T0101015 | UpdateMode=1 | UpdateFieldList=FTPartID,FTFTCode,FTWHCode,FTAcctCase,FromCase,FromFTCode,FTUM,FTPackUM,FTSafeStock,FTMaxTotal,FTMinTotal,FTBackout,FTBackoutWH,FTYieldPct,FTDayWastage,FTPrincipalID,FTScrapPct,FTVelocity,FTSafeTime,FTFixLead,FTVarLead,FTVarBatch,FTMaxBatch,FTOrdPer,FTROP,FTOrdEco,FTOrdFix | KeyFieldList=FTPartID,FTFTCode

-- An item's site rows as the item record keeps them: the settings are
-- written (every listed column compared in the WHERE); the stock figures,
-- values and movement dates the stock documents keep are in no update list,
-- so a save never writes over a movement booked meanwhile. A new row's
-- FTLastDate and FTInitDate are written by the server after its insert.
-- Display columns: the site's and warehouses' names, the units' names.
SELECT F.FTPartID, F.FTFTCode, P.FTName, F.FTWHCode, W.WHName, F.FTAcctCase, F.FromCase, F.FromFTCode, F.FTUM,
       ISNULL(U.UMName, F.FTUM) AS FTUMName, F.FTPackUM, ISNULL(PU.UMName, F.FTPackUM) AS FTPackUMName, F.FTCurr,
       F.FTCurrPack, F.FTConsign, F.FTConsignPack, F.FTAssignee, F.FTAssigneePack, F.FTAllocated, F.FTInOrder,
       F.FTPlanQty, F.FTRemain, F.FTUsable, F.FTFreeze, F.FTUseless, F.FTChecking, F.FTWaitToInv, F.FTSafeStock,
       F.FTMaxTotal, F.FTMinTotal, F.FTAvgValue, F.FTAvgPrice, F.FTBackout, F.FTBackoutWH, B.WHName AS BackoutWHName,
       F.FTYieldPct, F.FTDayWastage, F.FTPrincipalID, F.FTScrapPct, F.FTVelocity, F.FTSafeTime, F.FTFixLead,
       F.FTVarLead, F.FTVarBatch, F.FTMaxBatch, F.FTOrdPer, F.FTROP, F.FTOrdEco, F.FTOrdFix, F.FTInDate, F.FTOutDate,
       F.FTLastDate, F.FTInitDate
FROM T0101015 F
LEFT JOIN T0100015 P ON P.FTCode = F.FTFTCode
LEFT JOIN T0100030 W ON W.FTCode = F.FTFTCode AND W.WHCode = F.FTWHCode
LEFT JOIN T0100030 B ON B.FTCode = F.FTFTCode AND B.WHCode = F.FTBackoutWH
LEFT JOIN T0100045 U ON U.UMCode = F.FTUM
LEFT JOIN T0100045 PU ON PU.UMCode = F.FTPackUM
