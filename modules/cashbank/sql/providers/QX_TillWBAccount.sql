-- SysTag: QX
-- SqlTag: TillWBAccount
-- rights: 2150 | open
-- update: TableName=T0211005 | UpdateMode=1 | UpdateFieldList={columns: modules/cashbank/sql/columns/TillAccount.sql} | KeyFieldList=CAccountID

-- The running-ledger openings (T0211005, keyed by the cash account's
-- CAccountID) with the read-only fields of their ledger account, their
-- currency, their start (BeginPeriod) and current cashier period
-- (LastPeriod), as QX_TillAccount delivers them for the cash accounts.
SELECT {columns T.: modules/cashbank/sql/columns/TillAccount.sql},
       A.AcctCode, A.AcctName, A.FullName,
       CAST(A.AcctCode + ' ' + A.AcctName AS nvarchar(200)) AS AcctCodeName,
       A.IsCash, A.IsBank,
       CAST(ISNULL(A.CurrCode, 'ALLCUR') AS nvarchar(10)) AS AcctCurr,
       C.CurrName, C.FixPrcnt,
       P.[Year], P.[No] AS PeriodNo, P.PeriodName, P.PostingFrom, P.PostingTo, P.CashierPost,
       L.PostingFrom AS LastPostingFrom, L.PostingTo AS LastPostingTo, L.PeriodName AS LastPeriodName,
       L.CashierPost AS LastCashierPost
FROM T0211005 T
LEFT JOIN T0102010 A ON A.AcctID = T.AcctID
LEFT JOIN T0100035 C ON C.CurrCode = T.CurrCode
LEFT JOIN T0102000 P ON P.PeriodID = T.BeginPeriod
LEFT JOIN T0102000 L ON L.PeriodID = T.LastPeriod
