-- SysTag: QX
-- SqlTag: BMListMCa
-- rights: open

SELECT MCa, MCaDesc, PartAcctID, Remark
FROM T0101000
-- Item groups with their posting-account sets (read only): the posting
-- engine finds the set of an item posted by group here.
