-- SysTag: QX
-- SqlTag: TillAccountCheck
-- rights: open

-- Cash and bank accounts with the level code of their ledger account, for
-- the in-use tests of accounts.
SELECT t.TillAcctID, t.TillType, t.AcctID, t.CurrCode, t.TillAcctName, t.Frozen, a.LevelCode
FROM T0102030 t
LEFT JOIN T0102010 a ON a.AcctID = t.AcctID
