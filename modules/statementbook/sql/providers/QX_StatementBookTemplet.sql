-- SysTag: QX
-- SqlTag: StatementBookTemplet
-- rights: 1006, 2090 | open
-- update: TableName=T0200096 | UpdateMode=1 | UpdateFieldList=TempID,TempType,TempDesc,TempValueCount,TempValueCaption,TempCoteCaption | KeyFieldList=TempID
-- writes: T0000039
-- reads: T0000039

-- Statement templates. CoteCount is the highest column group of the
-- template's items, LineCount the most items in one column group (0 for a
-- template without items); both are derived, never written.
SELECT t.TempID, t.TempType, t.TempDesc, t.TempValueCount, t.TempValueCaption, t.TempCoteCaption,
       ISNULL((SELECT MAX(i.CoteNum) FROM T0200097 i WHERE i.TempID = t.TempID), 0) AS CoteCount,
       ISNULL((SELECT MAX(g.ItemCount) FROM (SELECT COUNT(*) AS ItemCount FROM T0200097 c WHERE c.TempID = t.TempID GROUP BY c.CoteNum) g), 0) AS LineCount
FROM T0200096 t
-- The template commands' batches take the lock row "StatementTemplet"
-- of T0000039 first in their transaction (declared writable above).
