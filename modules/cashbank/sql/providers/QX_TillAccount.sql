-- SysTag: QX
-- SqlTag: TillAccount
-- rights: 2140, 2150 | open
-- update: TableName=T0211001 | UpdateMode=1 | UpdateFieldList=CAccountID,AcctID,CurrCode,BankID,BankAcctID,BankName,BankAccountCode,AcctDC,BalanceDC,ExchRate,DeciDigit,FormatStr,BeginYear,BeginPeriod,LastPeriod,BalanceFC,Balance,DebitFC,Debit,CreditFC,Credit,BankBalanceFC,IsStop,SelectTag,Maker,MakerID,MakeDate | KeyFieldList=CAccountID

-- The cashier's cash and bank accounts (T0211001) with the read-only
-- fields of their ledger account (AcctCurr its currency, "ALLCUR" for all),
-- their currency and their start (BeginPeriod) and current cashier period
-- (LastPeriod). Bank forms select IsBank = 1, the cash forms IsCash = 1.
-- The adjusted balances, IsBalance and the statement's local opening
-- BankBalance (its currency opening at the row's rate, to the local
-- decimals) are the server's: its balance rule writes them after every row
-- written (server/core/ServiceTreasury.cpp), so they are not in the update
-- list and a client neither writes nor compares them.
SELECT T.CAccountID, T.AcctID, T.CurrCode, T.BankID, T.BankAcctID, T.BankName, T.BankAccountCode,
       T.AcctDC, T.BalanceDC, T.ExchRate, T.DeciDigit, T.FormatStr, T.BeginYear, T.BeginPeriod, T.LastPeriod,
       T.BalanceFC, T.Balance, T.DebitFC, T.Debit, T.CreditFC, T.Credit, T.BankBalanceFC, T.BankBalance,
       T.AdjustBalanceFC, T.AdjustBalance, T.AdjustBankBalanceFC, T.AdjustBankBalance,
       T.IsBalance, T.IsStop, T.SelectTag, T.Maker, T.MakerID, T.MakeDate,
       A.AcctCode, A.AcctName, A.FullName,
       CAST(A.AcctCode + ' ' + A.AcctName AS nvarchar(200)) AS AcctCodeName,
       A.IsCash, A.IsBank, A.Journal, A.IsCashFlow,
       CAST(ISNULL(A.CurrCode, 'ALLCUR') AS nvarchar(10)) AS AcctCurr,
       C.CurrName, C.FixPrcnt,
       P.[Year], P.[No] AS PeriodNo, P.PeriodName, P.PostingFrom, P.PostingTo, P.CashierPost,
       L.PostingFrom AS LastPostingFrom, L.PostingTo AS LastPostingTo, L.PeriodName AS LastPeriodName,
       L.CashierPost AS LastCashierPost
FROM T0211001 T
LEFT JOIN T0102010 A ON A.AcctID = T.AcctID
LEFT JOIN T0100035 C ON C.CurrCode = T.CurrCode
LEFT JOIN T0102000 P ON P.PeriodID = T.BeginPeriod
LEFT JOIN T0102000 L ON L.PeriodID = T.LastPeriod
