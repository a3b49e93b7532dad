-- SysTag: QX
-- SqlTag: BMListSG
-- rights: open

-- Sales groups for the salesperson dialog's list (read only); it asks for
-- one office's ("WHERE SOCode = '…'").
SELECT SGCode, SGName, SOCode
FROM T0108105
