-- SysTag: QX
-- SqlTag: TillAccountCheck
-- rights: open

-- Cash and bank accounts of the cashier (T0211001) with the level code of
-- their ledger account, for the in-use tests of accounts.
SELECT t.CAccountID, t.AcctID, t.CurrCode, t.IsStop, a.LevelCode
FROM T0211001 t
LEFT JOIN T0102010 a ON a.AcctID = t.AcctID
