-- SysTag: QX
-- SqlTag: SALDocReturn
-- rights: 8104, read 8102, read 8107 | guarded
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0810400 | UpdateMode=0 | KeyFieldList=DocEntry
SELECT {columns: server/accountset/sql/columns/TradeHeader.sql sales sales-return without StockTag}
FROM T0810400
-- Sales return headers: the entry form's header and its navigation list.
-- Updates carry every old value in their WHERE clause, so of two sessions
-- writing one return the later fails its apply.
