-- SysTag: QX
-- SqlTag: FINDocSalReceiptIt
-- rights: 2302 | guarded
-- bill: lines T0230200
-- update: TableName=T0230220 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/SettleLine.sql customer} | KeyFieldList=DocEntry,DocIt

SELECT {columns: server/accountset/sql/columns/SettleLine.sql customer},
{sql: server/accountset/sql/fragments/SettleLineNames.sql}
FROM (SELECT {columns L.: server/accountset/sql/columns/SettleLine.sql customer},
{sql: server/accountset/sql/fragments/SettleLineNameJoins.sql Lines=T0230220}
-- 销售收款 lines (2302) with the names of their customer, account (code,
-- full name, check-item format), sales office and salesperson, and an empty
-- ItCustBalance that the receipt fills with the customer's debt. A derived
-- table; the supplier, department, warehouse, item and check-item codes
-- and names come from their master rows; the update writes only T0230220's columns.
