-- SysTag: QX
-- SqlTag: BMListAccounting
-- rights: open

-- Accounts by AcctID for look-ups, lists and the account picker (read
-- only). The currency table keeps codes only, so CurrName is the code;
-- an account kept in every currency has none.
SELECT AcctID, AcctCode, AcctName, HelpCode, FullName, AcctType, Levels, LevelCode, PLevelCode, IsNode, Frozen, DC, CurrCode, CurrCode AS CurrName, IsCash, IsBank, IsEquivalent, IsCashFlow, [Journal], AdjustRate, QtyEnter, UMCode, ACItemFormat, ACItemDesc, ComeAndGoCheck, ACurrAcct, IsCostRules, CostRulesID, IsControl
FROM T0102010
