-- SysTag: QX
-- SqlTag: FINAcctTodayReport
-- rights: 2143, 2145, 2149, 2153 | guarded

-- The rows of the cashier's daily reports and funds position table: one row
-- per cash and bank account and currency (T0211001) with its ledger
-- account, currency and kind; the forms select them ("WHERE IsBank = 1"
-- for the bank reports) and order them by CurrCode, AcctCode. The figures
-- are written by the form on the session's rows (cashbank/AcctDayReport.h),
-- never sent back: every computed column is CAST to its type so each
-- backend types it alike.
SELECT CAccountID, AcctID, AcctCode, AcctName, FullName, CurrCode, CurrName, AcctDC, BalanceDC, IsBank, IsCash,
       FormatStr, DeciDigit, ReportDate, YesterdayBalance, YesterdayBalanceFC, TodayDebit, TodayDebitFC,
       TodayCredit, TodayCreditFC, DebitRecord, CreditRecord, TodayBalance, TodayBalanceFC
FROM (SELECT T.CAccountID, T.AcctID, A.AcctCode, A.AcctName, A.FullName, T.CurrCode, C.CurrName, T.AcctDC,
             T.BalanceDC, A.IsBank, A.IsCash, CAST(ISNULL(T.FormatStr, C.FormatStr) AS nvarchar(50)) AS FormatStr,
             T.DeciDigit, CAST(NULL AS datetime) AS ReportDate,
             CAST(NULL AS numeric(19,6)) AS YesterdayBalance, CAST(NULL AS numeric(19,6)) AS YesterdayBalanceFC,
             CAST(NULL AS numeric(19,6)) AS TodayDebit, CAST(NULL AS numeric(19,6)) AS TodayDebitFC,
             CAST(NULL AS numeric(19,6)) AS TodayCredit, CAST(NULL AS numeric(19,6)) AS TodayCreditFC,
             CAST(NULL AS int) AS DebitRecord, CAST(NULL AS int) AS CreditRecord,
             CAST(NULL AS numeric(19,6)) AS TodayBalance, CAST(NULL AS numeric(19,6)) AS TodayBalanceFC
      FROM T0211001 T
      LEFT JOIN T0102010 A ON A.AcctID = T.AcctID
      LEFT JOIN T0100035 C ON C.CurrCode = T.CurrCode) TX
