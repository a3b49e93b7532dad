-- SysTag: QX
-- SqlTag: FINDocVoucherItPost
-- rights: 2101 | open

-- Voucher lines by account and check item, with the level code of the
-- line's account (LevelCode), for the in-use tests of accounts and items.
SELECT l.DocEntry, l.DocIt, l.ItAcctID, l.DefRef1, l.DefRef2, l.DefRef3, l.DefRef4, l.DefRef5, l.DefRef6, l.DefRef7, l.DefRef8,
       h.PeriodID, h.DocStatus, h.DueTag, a.LevelCode
FROM T0210120 l
JOIN T0210100 h ON h.DocEntry = l.DocEntry
LEFT JOIN T0102010 a ON a.AcctID = l.ItAcctID
