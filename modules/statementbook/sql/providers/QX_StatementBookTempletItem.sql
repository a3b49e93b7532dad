-- SysTag: QX
-- SqlTag: StatementBookTempletItem
-- rights: 1006, 2090 | open
-- update: TableName=T0200097 | UpdateMode=0 | UpdateFieldList=TempID,ItemID,ItemLevelCode,PItemLevelCode,ItemLevels,IsNode,ItemName,ItemNameFC,IndentCharact,ItemDesc,ItemDescFC,CoteNum,LineNum,TextTitle,Subtotal,DummyTitle,Const,ConstType,AcctValueType,ItemValueDesc,ConstValue1,ConstValue2,ReversalSign,ActiveAccount,PassiveAccount | KeyFieldList=ItemID

-- Statement template items. SubtotalCal (derived, never written) is true
-- for an item computed from subtotal formulas: Subtotal set and at least
-- one row in T0200099.
SELECT i.TempID, i.ItemID, i.ItemLevelCode, i.PItemLevelCode, i.ItemLevels, i.IsNode, i.ItemName, i.ItemNameFC, i.IndentCharact, i.ItemDesc, i.ItemDescFC, i.CoteNum, i.LineNum, i.TextTitle, i.Subtotal, i.DummyTitle, i.[Const], i.ConstType, i.AcctValueType, i.ItemValueDesc, i.ConstValue1, i.ConstValue2, i.ReversalSign, i.ActiveAccount, i.PassiveAccount,
       CAST(CASE WHEN i.Subtotal = 1 AND EXISTS (SELECT 1 FROM T0200099 s WHERE s.ItemID = i.ItemID) THEN 1 ELSE 0 END AS bit) AS SubtotalCal
FROM T0200097 i
-- Updates carry every old value in their WHERE clause (UpdateMode 0), so a
-- tree saved over rows another session changed since it was read fails.
