-- SysTag: QX
-- SqlTag: FINDefCoteDetailedItem
-- rights: 2063 | guarded
-- update: TableName=T0200092 | UpdateMode=1 | KeyFieldList=CoteDetailedID,AcctID

-- The columns of the multi-column ledger layouts. Readers send
-- "WHERE CoteDetailedID = n ORDER BY ColNo" (the column order of the
-- ledger).
SELECT CoteDetailedID, ColNo, AcctID, AcctCode, ColName, ColDC
FROM T0200092
