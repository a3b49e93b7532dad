-- SysTag: QX
-- SqlTag: BMListAccounting
-- rights: open

-- Accounts by AcctID for look-ups and lists (read only).
SELECT AcctID, AcctCode, AcctName, HelpCode, FullName, AcctType, Levels, LevelCode, PLevelCode, IsNode, Frozen, DC, CurrCode, IsCash, IsBank, IsEquivalent, IsCashFlow, [Journal], AdjustRate, QtyEnter, UMCode, ACItemFormat, ACItemDesc, ComeAndGoCheck, ACurrAcct, IsCostRules, CostRulesID
FROM T0102010
