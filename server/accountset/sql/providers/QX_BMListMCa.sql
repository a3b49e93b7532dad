-- SysTag: QX
-- SqlTag: BMListMCa
-- rights: 1110 | open
-- update: TableName=T0101000 | UpdateMode=1 | UpdateFieldList=MCa,MCaDesc,MCaSort,PartAcctID,Remark | KeyFieldList=MCa

-- Item groups with their posting-account sets: the posting engine finds
-- the set of an item posted by group here, the item dialog lists them, and
-- the group editor writes them (a level on the item master, 1110). A group
-- that items name cannot be deleted (the server's reference check).
SELECT MCa, MCaDesc, MCaSort, PartAcctID, Remark
FROM T0101000
