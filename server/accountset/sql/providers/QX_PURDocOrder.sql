-- SysTag: QX
-- SqlTag: PURDocOrder
-- rights: 3301 | guarded
-- bill: header | refuses: restore, close, cancel when DocType = '03'
-- update: TableName=T0330100 | UpdateMode=0 | KeyFieldList=DocEntry
SELECT {columns: server/accountset/sql/columns/TradeHeader.sql purchase-order}
FROM T0330100
-- Purchase order headers: the entry form's header and its navigation list.
-- Updates carry every old value in their WHERE clause, so of two sessions
-- writing one order the later fails its apply.
