-- SysTag: QX
-- SqlTag: DMPlant
-- rights: 1015 | open
-- update: TableName=T0100015 | UpdateMode=1 | UpdateFieldList=FTCode,FTName,Principal,Address,Phone,Remark | KeyFieldList=FTCode

-- Sites, edited by the site maintenance (DMFT); the shell's list "Plant"
-- is QX_BMListPlant over the same table.
SELECT FTCode, FTName, Principal, Address, Phone, Remark
FROM T0100015
