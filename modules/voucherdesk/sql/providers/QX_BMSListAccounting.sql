-- SysTag: QX
-- SqlTag: BMSListAccounting
-- rights: open

-- Accounts for the account pickers of voucher lines (read only); the
-- pickers ask for the leaf accounts that are not frozen.
SELECT AcctID, AcctCode, AcctName, HelpCode, FullName, AcctType, Levels, LevelCode, PLevelCode, IsNode, Frozen, DC, CurrCode, IsCash, IsBank, IsEquivalent, IsCashFlow, [Journal], AdjustRate, QtyEnter, UMCode, ACItemFormat, ACItemDesc, ComeAndGoCheck, ACurrAcct, IsCostRules, CostRulesID
FROM T0102010
