-- SysTag: QX
-- SqlTag: BMListExpns
-- rights: open

SELECT E.ExpnsID, E.ExpnsCode, E.ExpnsName, E.Revenue, R.AcctCode AS RevenueCode, R.FullName AS RevenueName,
       E.Expenses, X.AcctCode AS ExpensesCode, X.FullName AS ExpensesName, E.TaxID, E.DistrbMthd, E.Remark
FROM T0100047 E
LEFT JOIN T0102010 R ON R.AcctID = E.Revenue
LEFT JOIN T0102010 X ON X.AcctID = E.Expenses
-- Fee items with their revenue and expense accounts (read only), for the
-- posting rules and the documents' fee lines.
