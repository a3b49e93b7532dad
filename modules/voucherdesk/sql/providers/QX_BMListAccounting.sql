-- SysTag: QX
-- SqlTag: BMListAccounting
-- rights: open

-- Accounts by AcctID for look-ups, lists and the account picker (read
-- only). The currency table keeps codes only, so CurrName is the code;
-- an account kept in every currency has none. UMName is the name of the
-- account's unit (quantity accounts), which voucher lines copy.
-- FixPrcnt and DeciDigit are the fixed rate and the decimals of the
-- account's currency (NULL for an account kept in every currency or in the
-- home currency), which the posting gives a line switched to it.
SELECT AcctID, AcctCode, AcctName, HelpCode, FullName, AcctType, Levels, LevelCode, PLevelCode, IsNode, Frozen, DC, CurrCode, CurrCode AS CurrName, IsCash, IsBank, IsEquivalent, IsCashFlow, [Journal], AdjustRate, QtyEnter, UMCode,
       (SELECT MAX(U.UMName) FROM T0100045 U WHERE U.UMCode = T0102010.UMCode) AS UMName, ACItemFormat, ACItemDesc, ComeAndGoCheck, ACurrAcct, IsCostRules, CostRulesID, IsControl,
       (SELECT MAX(C.FixPrcnt) FROM T0100035 C WHERE C.CurrCode = T0102010.CurrCode) AS FixPrcnt,
       (SELECT MAX(C.DeciDigit) FROM T0100035 C WHERE C.CurrCode = T0102010.CurrCode) AS DeciDigit
FROM T0102010
