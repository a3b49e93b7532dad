-- SysTag: QX
-- SqlTag: PURDocRfqIt
-- rights: 3305 | guarded
-- bill: lines T0330500
-- update: TableName=T0330520 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql purchase-rfq without RowID},DlvDays | KeyFieldList=DocEntry,DocIt
SELECT {columns: server/accountset/sql/columns/TradeLine.sql purchase-rfq}, DlvDays
FROM T0330520
-- 询价 / 供应商报价 lines (3305): the trade line column set (tag
-- purchase-rfq) with the quoted delivery days DlvDays. Updates carry
-- every old value in their WHERE. RowID is given by the table: an insert
-- leaves it out.
