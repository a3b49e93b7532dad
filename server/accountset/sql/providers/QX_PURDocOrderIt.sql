-- SysTag: QX
-- SqlTag: PURDocOrderIt
-- rights: 3301 | guarded
-- bill: lines T0330100
-- update: TableName=T0330120 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql purchase-order without RowID} | KeyFieldList=DocEntry,DocIt
SELECT {columns: server/accountset/sql/columns/TradeLine.sql purchase-order}
FROM T0330120
-- Purchase order lines. Updates carry every old value in their WHERE
-- clause (UpdateMode 0).
