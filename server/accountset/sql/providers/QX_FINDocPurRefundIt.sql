-- SysTag: QX
-- SqlTag: FINDocPurRefundIt
-- rights: 2203 | guarded
-- bill: lines T0220300
-- update: TableName=T0220320 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/SettleLine.sql supplier} | KeyFieldList=DocEntry,DocIt

{sql: server/accountset/sql/fragments/PurSettleLines.sql Lines=T0220320}
-- 采购退款 lines (2203) with the names of their supplier, account (code, full
-- name, check-item format), purchase organisation, buyer, customer,
-- department, warehouse and item, and an empty ItSuppBalance that the
-- document fills with the supplier's balance. A derived table; the update
-- writes only T0220320's columns.
