-- SysTag: QX
-- SqlTag: SalCustBalance
-- rights: 8140 | guarded
-- reads: T0108010, T0100035
SELECT CAST(T.CustomerID AS nvarchar(38)) AS RowID, T.CustomerID, P.CustCode, P.CustName,
       T.InitBalance, T.InitBalanceFC, T.DocInit, T.DocInitFC, T.DocDebit, T.DocDebitFC,
       T.DocCredit, T.DocCreditFC, T.CustBalance, T.CustBalanceFC, T.DocBalance, T.DocBalanceFC,
       CAST(C.FormatStr AS nvarchar(40)) AS FormatStr
FROM #TSalCustBalance T
INNER JOIN T0108010 P ON P.CustomerID = T.CustomerID
LEFT JOIN T0100035 C ON C.CurrCode = P.DocCur
-- The rows of the customer balance table: the session table #TSalCustBalance as the
-- balance batch left it (one row per customer with a source row; zero amounts
-- NULL), with the customer's code and name and the display format of the
-- customer's currency. RowID is the customer's id as text. The batch reads its
-- rows through QX_SalBalanceSource and the customer file (under "reads").
