-- SysTag: QX
-- SqlTag: FINDocPayableWriteOffIt
-- rights: 2209 | guarded
-- bill: lines T0220900
-- update: TableName=T0220920 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/SettleLine.sql supplier}, ItDebit, ItCredit, ItDebitFC, ItCreditFC | KeyFieldList=DocEntry,DocIt

SELECT {columns: server/accountset/sql/columns/SettleLine.sql supplier}, ItDebit, ItCredit, ItDebitFC, ItCreditFC,
       SuppSName, ItSuppBalance, POName,
{sql: server/accountset/sql/fragments/SettleLineNames.sql}
FROM (SELECT {columns L.: server/accountset/sql/columns/SettleLine.sql supplier}, L.ItDebit, L.ItCredit, L.ItDebitFC, L.ItCreditFC,
             S.SuppSName, CAST(NULL AS numeric(19,6)) AS ItSuppBalance,
             CAST((SELECT O.POName FROM T0103020 O WHERE O.POCode = L.POCode) AS nvarchar(50)) AS POName,
{sql: server/accountset/sql/fragments/SettleLineNameJoins.sql Lines=T0220920}
-- 应付冲销 lines (2209) with the names of their customer, supplier, account
-- (code, full name, check-item format), offices and staff, and empty
-- ItCustBalance/ItSuppBalance that the write-off fills with the partners'
-- debts. A derived table; the update writes only T0220920's columns.
