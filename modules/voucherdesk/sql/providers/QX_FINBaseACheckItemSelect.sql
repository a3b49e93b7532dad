-- SysTag: QX
-- SqlTag: FINBaseACheckItemSelect
-- rights: open

-- Check items for the pick lists of voucher lines (read only).
SELECT i.ACheckID, i.DacvID, i.DacvCode, i.DacvName, i.DacvDC, i.DacvCode + ' - ' + i.DacvName AS DacvDesc, i.DacvLevel,
       i.DacvID AS DacvNum, c.DacvLevelCode AS SortCode, c.DacvLevels, c.DacvLevelCode, c.DacvClassDesc
FROM T0102055 i
LEFT JOIN T0102053 c ON c.DacvLevel = i.DacvLevel
