-- SysTag: QX
-- SqlTag: TillPeriodPost
-- rights: 2159 | guarded
-- reads: T0211001, T0211005, T0211200, T0211300, T0211400, T0211500
-- writes: T0211001, T0211002, T0211004, T0211005, T0102000, T0100000

-- The accounting periods as the cashier closing reads them (T0102000):
-- the next period after an account's ("TOP 1 WHERE PeriodID > … ORDER BY
-- PeriodID"), the period before it with its ledger close flag GLPost, and
-- AccountsIn, the number of cash and bank accounts (stopped ones too)
-- whose current period it is. The closing's and re-opening's batches
-- (modules/till/TillPeriodClose.cpp) declare their tables here: level 1
-- or 2 on 2159 writes them; the line tables and openings are read under it.
SELECT PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, GLPost, CashierPost, AccountsIn
FROM (SELECT P.PeriodID, P.[Year], P.[No], P.PeriodCode, P.PeriodName, P.PostingFrom, P.PostingTo, P.GLPost,
             P.CashierPost,
             CAST((SELECT COUNT(*) FROM T0211001 T WHERE T.LastPeriod = P.PeriodID) AS int) AS AccountsIn
      FROM T0102000 P) TX
