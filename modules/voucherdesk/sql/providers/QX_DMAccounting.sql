-- SysTag: QX
-- SqlTag: DMAccounting
-- rights: 1006, 2001, 2101 | open
-- update: TableName=T0102010 | UpdateMode=0 | KeyFieldList=AcctID
-- writes: T0200098

-- Accounts of the chart, with the texts of the parent list (code and full
-- name) and of the position list (the account a new one is placed after).
-- Updates compare every old value, so two saves that renumber one parent
-- cannot both succeed. CurrName (read only) is the account's currency's
-- name, empty for a multi-currency account ("ALLCUR").
SELECT AcctID, AcctCode, AcctName, HelpCode, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, FullName, InFull, IsNode, Frozen, IsCash, IsBank, IsEquivalent, IsCashFlow, [Journal], AdjustRate, QtyEnter, UMCode, ACItemFormat, ACItemDesc, ComeAndGoCheck, ControlType, IsCostRules, CostRulesID, IsControl, ACurrAcct, [Budget], [Fixed], DeleteTag, ACItemID,
       AcctCode + '  ' + ISNULL(FullName, AcctName) AS AcctCodeAndName,
       '之后　' + AcctCode + ' - ' + AcctName AS PositionDesc,
       (SELECT c.CurrName FROM T0100035 c WHERE c.CurrCode = T0102010.CurrCode) AS CurrName
FROM T0102010
