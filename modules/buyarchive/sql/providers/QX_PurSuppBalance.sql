-- SysTag: QX
-- SqlTag: PurSuppBalance
-- rights: 3340 | guarded
-- reads: T0103010, T0100035
SELECT CAST(T.SupplierID AS nvarchar(38)) AS RowID, T.SupplierID, P.SuppCode, P.SuppName,
       T.InitBalance, T.InitBalanceFC, T.DocInit, T.DocInitFC, T.DocDebit, T.DocDebitFC,
       T.DocCredit, T.DocCreditFC, T.SuppBalance, T.SuppBalanceFC, T.DocBalance, T.DocBalanceFC,
       CAST(C.FormatStr AS nvarchar(40)) AS FormatStr
FROM #TPurSuppBalance T
INNER JOIN T0103010 P ON P.SupplierID = T.SupplierID
LEFT JOIN T0100035 C ON C.CurrCode = P.DocCur
-- The rows of the supplier balance table: the session table #TPurSuppBalance as the
-- balance batch left it (one row per supplier with a source row; zero amounts
-- NULL), with the supplier's code and name and the display format of the
-- supplier's currency. RowID is the supplier's id as text. The batch reads its
-- rows through QX_PurBalanceSource and the supplier file (under "reads").
