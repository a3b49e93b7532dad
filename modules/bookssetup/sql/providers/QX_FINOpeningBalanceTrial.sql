-- SysTag: QX
-- SqlTag: FINOpeningBalanceTrial
-- rights: 2003 | guarded
-- reads: T0211007

-- The opening trial balance's type rows: the account-type subtotals
-- (AcctID = -AcctType) of the balance engine's #TAcctBalance for the GL
-- start period in home amounts over all currencies, their opening absolute
-- with its direction (InitDC "D", "C" or "E").
SELECT AcctID, InitDC, InitBalance FROM #TAcctBalance WHERE AcctID < 0
