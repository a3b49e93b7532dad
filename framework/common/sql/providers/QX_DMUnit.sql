-- SysTag: QX
-- SqlTag: DMUnit
-- rights: open

-- Units of measure (read only here).
SELECT UMCode, UMName, UMCase, SortNo, Remark, FixTag
FROM T0100045
