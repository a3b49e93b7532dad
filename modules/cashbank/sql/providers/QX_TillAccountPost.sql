-- SysTag: QX
-- SqlTag: TillAccountPost
-- rights: 2141, 2140, 2144, 2151, 2150, 2159, read 2143, read 2149, read 2153, read 2146, read 2147, read 2148, read 2155 | guarded
-- update: TableName=T0211002 | UpdateMode=1 | UpdateFieldList=CBalanceID,PeriodID,AcctID,CurrCode,InitBalanceFC,InitBalance,DebitFC,Debit,CreditFC,Credit,BalanceFC,Balance,CashierPost,Maker,MakerID,MakeDate | KeyFieldList=CBalanceID

-- The cashier closings of the journal side (T0211002) with the account's
-- code and the closed period's first and last day, for the journal lists'
-- opening point ("TOP 1 WHERE (AcctCode = '…' AND CurrCode = '…') AND
-- PostingTo < '…' AND CashierPost = 1 ORDER BY PeriodID DESC").
SELECT CBalanceID, PeriodID, AcctID, CurrCode, InitBalanceFC, InitBalance, DebitFC, Debit, CreditFC, Credit,
       BalanceFC, Balance, CashierPost, Maker, MakerID, MakeDate, AcctCode, AcctName, PostingFrom, PostingTo
FROM (SELECT T.CBalanceID, T.PeriodID, T.AcctID, T.CurrCode, T.InitBalanceFC, T.InitBalance, T.DebitFC, T.Debit,
             T.CreditFC, T.Credit, T.BalanceFC, T.Balance, T.CashierPost, T.Maker, T.MakerID, T.MakeDate,
             A.AcctCode, A.AcctName, P.PostingFrom, P.PostingTo
      FROM T0211002 T
      LEFT JOIN T0102010 A ON A.AcctID = T.AcctID
      LEFT JOIN T0102000 P ON P.PeriodID = T.PeriodID) TX
