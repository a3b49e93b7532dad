-- SysTag: QX
-- SqlTag: StatementBookTempletForSUM
-- rights: 1006, 2090 | open
-- update: TableName=T0200099 | UpdateMode=1 | UpdateFieldList=TempID,ItemID,ColNum,RowID,IDNum,SumType,SumItemID | KeyFieldList=ItemID,ColNum,RowID

-- Subtotal formula rows of statement items. SubtotalCal (derived, never
-- written) is true when the item the row adds is itself computed from
-- subtotal formulas.
SELECT s.TempID, s.ItemID, s.ColNum, s.RowID, s.IDNum, s.SumType, s.SumItemID,
       CAST(CASE WHEN EXISTS (SELECT 1 FROM T0200097 i WHERE i.ItemID = s.SumItemID AND i.Subtotal = 1
                                AND EXISTS (SELECT 1 FROM T0200099 x WHERE x.ItemID = i.ItemID)) THEN 1 ELSE 0 END AS bit) AS SubtotalCal
FROM T0200099 s
