-- SysTag: QX
-- SqlTag: BMListExpns
-- rights: open

SELECT E.ExpnsID, E.ExpnsCode, E.ExpnsName, E.Revenue, R.AcctCode AS RevenueCode, R.FullName AS RevenueName,
       E.Expenses, X.AcctCode AS ExpensesCode, X.FullName AS ExpensesName, E.TaxID, E.DistrbMthd, E.Remark,
       CAST(NULL AS nvarchar(200)) AS ExpnsDesc, CAST(NULL AS numeric(19,6)) AS LineTotal,
       CAST(NULL AS numeric(19,6)) AS LineTotalFC, CAST(NULL AS numeric(19,6)) AS TaxPercent,
       CAST(NULL AS numeric(19,6)) AS TaxSum, CAST(NULL AS numeric(19,6)) AS TaxSumFC
FROM T0100047 E
LEFT JOIN T0102010 R ON R.AcctID = E.Revenue
LEFT JOIN T0102010 X ON X.AcctID = E.Expenses
-- Fee items with their revenue and expense accounts (read only), for the
-- posting rules and the documents' fee lines. The document fee dialog
-- fills the empty work columns of the items it shows: the fee's text
-- ExpnsDesc, its amount in local and document currency LineTotal /
-- LineTotalFC, the tax rate TaxPercent and the tax TaxSum / TaxSumFC.
