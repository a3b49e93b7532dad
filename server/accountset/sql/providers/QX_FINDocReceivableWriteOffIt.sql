-- SysTag: QX
-- SqlTag: FINDocReceivableWriteOffIt
-- rights: 2309 | guarded
-- bill: lines T0230900
-- update: TableName=T0230920 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/SettleLine.sql customer}, ItDebit, ItCredit, ItDebitFC, ItCreditFC | KeyFieldList=DocEntry,DocIt

SELECT {columns: server/accountset/sql/columns/SettleLine.sql customer}, ItDebit, ItCredit, ItDebitFC, ItCreditFC,
       SuppSName, ItSuppBalance, POName,
{sql: server/accountset/sql/fragments/SettleLineNames.sql}
FROM (SELECT {columns L.: server/accountset/sql/columns/SettleLine.sql customer}, L.ItDebit, L.ItCredit, L.ItDebitFC, L.ItCreditFC,
             S.SuppSName, CAST(NULL AS numeric(19,6)) AS ItSuppBalance,
             CAST((SELECT O.POName FROM T0103020 O WHERE O.POCode = L.POCode) AS nvarchar(50)) AS POName,
{sql: server/accountset/sql/fragments/SettleLineNameJoins.sql Lines=T0230920}
-- 应收冲销 lines (2309) with the names of their customer, supplier, account
-- (code, full name, check-item format), offices and staff, and empty
-- ItCustBalance/ItSuppBalance that the write-off fills with the partners'
-- debts. A derived table; the update writes only T0230920's columns.
