-- SysTag: QX
-- SqlTag: FINDocSalRefundIt
-- rights: 2303 | guarded
-- bill: lines T0230300
-- update: TableName=T0230320 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/SettleLine.sql customer} | KeyFieldList=DocEntry,DocIt

SELECT {columns: server/accountset/sql/columns/SettleLine.sql customer},
{sql: server/accountset/sql/fragments/SettleLineNames.sql}
FROM (SELECT {columns L.: server/accountset/sql/columns/SettleLine.sql customer},
{sql: server/accountset/sql/fragments/SettleLineNameJoins.sql Lines=T0230320}
-- 销售退款 lines (2303) with the names of their customer, account (code,
-- full name, check-item format), sales office and salesperson, and an empty
-- ItCustBalance that the refund fills with the customer's debt. A derived
-- table; the supplier, department, warehouse, item and check-item codes
-- and names come from their master rows; the update writes only T0230320's columns.
