-- SysTag: QX
-- SqlTag: BMListIndustry
-- rights: 1810, 1310 | open
-- update: TableName=T0100007 | UpdateMode=1 | KeyFieldList=InduCode

-- Industries, edited by their code-table dialog.
SELECT InduCode, InduDesc, InduCa
FROM T0100007
