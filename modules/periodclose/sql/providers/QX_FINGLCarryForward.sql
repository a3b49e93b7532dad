-- SysTag: QX
-- SqlTag: FINGLCarryForward
-- rights: 2053 | guarded
-- update: TableName=T0211009 | UpdateMode=1 | UpdateFieldList=AcctID,DugAcctID | KeyFieldList=AcctID

SELECT c.AcctID, a.AcctCode, a.AcctName, a.FullName,
       CASE WHEN a.ACItemDesc = '无辅助核算项' THEN NULL ELSE a.ACItemDesc END AS ACItemDesc,
       a.AcctType, a.LevelCode, a.DC AS AcctDC, c.DugAcctID, d.DC AS DugAcctDC, d.AcctCode AS DugAcctCode,
       d.AcctName AS DugAcctName, d.FullName AS DugFullName, d.ACItemFormat AS DugACItemFormat
FROM T0211009 c
LEFT JOIN T0102010 a ON a.AcctID = c.AcctID
LEFT JOIN T0102010 d ON d.AcctID = c.DugAcctID
-- The carry-forward set-up with its profit-and-loss account (code, names,
-- check-item description, type, level path, direction AcctDC) and its
-- target (DugAcct*: direction, code, names, check-item format). Only
-- AcctID and DugAcctID are written; the text "无辅助核算项" reads as NULL.
