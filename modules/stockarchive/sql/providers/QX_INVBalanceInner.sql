-- SysTag: QX
-- SqlTag: INVBalanceInner
-- rights: 3574, 3578, 3555 | guarded

-- The opening source of the receipt and issue summaries and the stock
-- ledger: one row per balance line of T0101057 (per inventory period, item,
-- site and warehouse, written by the stock close) with the item's units,
-- its main class and the warehouse's name. The opening of a range is the
-- balance of its base period plus the movements from the base period's
-- first day to the day before the range begins (the batches add those).
-- Balances carry no property values: DefProp0-9 are NULL, so a property
-- level groups the opening under its empty value.
SELECT B.PeriodID, B.PartID, P.PartCode, P.PartDesc, P.UMCode, P.CuxUM AS PackUM, P.DynamicUM,
       P.MCID, M.MCCode, M.MCName, M.LevelCode AS MCLevelCode,
       B.FTCode, B.WHCode, W.WHName,
       CAST(B.InitPackQty AS numeric(19,6)) AS InitPackQty, CAST(B.InitQty AS numeric(19,6)) AS InitQty,
       CAST(B.InitTotal AS numeric(19,6)) AS InitTotal,
       CAST(NULL AS nvarchar(64)) AS DefProp0, CAST(NULL AS nvarchar(64)) AS DefProp1, CAST(NULL AS nvarchar(64)) AS DefProp2,
       CAST(NULL AS nvarchar(64)) AS DefProp3, CAST(NULL AS nvarchar(64)) AS DefProp4, CAST(NULL AS nvarchar(64)) AS DefProp5,
       CAST(NULL AS nvarchar(64)) AS DefProp6, CAST(NULL AS nvarchar(64)) AS DefProp7, CAST(NULL AS nvarchar(64)) AS DefProp8,
       CAST(NULL AS nvarchar(64)) AS DefProp9
FROM T0101057 B
LEFT JOIN T0101010 P ON P.PartID = B.PartID
LEFT JOIN T0101001 M ON M.MCID = P.MCID
LEFT JOIN T0100030 W ON W.FTCode = B.FTCode AND W.WHCode = B.WHCode
