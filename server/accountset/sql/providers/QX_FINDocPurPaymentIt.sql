-- SysTag: QX
-- SqlTag: FINDocPurPaymentIt
-- rights: 2202 | guarded
-- bill: lines T0220200
-- update: TableName=T0220220 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/SettleLine.sql supplier} | KeyFieldList=DocEntry,DocIt

{sql: server/accountset/sql/fragments/PurSettleLines.sql Lines=T0220220}
-- 采购付款 lines (2202) with the names of their supplier, account (code, full
-- name, check-item format), purchase organisation, buyer, customer,
-- department, warehouse and item, and an empty ItSuppBalance that the
-- document fills with the supplier's balance. A derived table; the update
-- writes only T0220220's columns.
