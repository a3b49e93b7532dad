-- SysTag: QX
-- SqlTag: TillCollate
-- rights: 2148, 2155 | guarded

-- Stored collation rows (T0211700) with their account, currency and
-- period, read "TOP 4 WHERE (AcctCode = '…' AND CurrCode = '…') AND
-- PostingTo < '…' ORDER BY PeriodID DESC, ItemCode"; the collation forms
-- make their own rows on this field list when none is stored. NullStr is
-- the grid's filler column.
SELECT CBalanceID, PeriodID, AcctID, CurrCode, ItemCode, CashierValue, CashierValueFC, GLValue, GLValueFC,
       DifferenceValue, DifferenceValueFC, WasteBookValue, WasteBookValueFC, CheckDate, CheckValue, CheckValueFC,
       AcctCode, AcctName, FullName, AcctDC, CurrName, IsCash, IsBank, Journal, IsCashFlow, PeriodCode, PeriodName,
       PeriodYear, PeriodNo, CashierPost, PostingFrom, PostingTo, DeciDigit, FormatStr, NullStr
FROM (SELECT S.CBalanceID, S.PeriodID, S.AcctID, S.CurrCode, S.ItemCode, S.CashierValue, S.CashierValueFC,
             S.GLValue, S.GLValueFC, S.DifferenceValue, S.DifferenceValueFC, S.WasteBookValue, S.WasteBookValueFC,
             S.CheckDate, S.CheckValue, S.CheckValueFC,
             A.AcctCode, A.AcctName, A.FullName, A.DC AS AcctDC, C.CurrName, A.IsCash, A.IsBank, A.Journal, A.IsCashFlow,
             P.PeriodCode, P.PeriodName, P.[Year] AS PeriodYear, P.[No] AS PeriodNo, P.CashierPost, P.PostingFrom,
             P.PostingTo, ISNULL(T.DeciDigit, C.DeciDigit) AS DeciDigit, ISNULL(T.FormatStr, C.FormatStr) AS FormatStr,
             CAST(NULL AS nvarchar(1)) AS NullStr
      FROM T0211700 S
      LEFT JOIN T0102010 A ON A.AcctID = S.AcctID
      LEFT JOIN T0100035 C ON C.CurrCode = S.CurrCode
      LEFT JOIN T0102000 P ON P.PeriodID = S.PeriodID
      LEFT JOIN T0211001 T ON T.AcctID = S.AcctID AND T.CurrCode = S.CurrCode) X
