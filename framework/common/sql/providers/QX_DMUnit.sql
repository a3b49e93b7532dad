-- SysTag: QX
-- SqlTag: DMUnit
-- rights: open
-- InitTag: true
-- DocTag: UM

-- Units of measure (read only here); the shell keeps them as the list
-- "UM" that unit columns look their names up in.
SELECT UMCode, UMName, UMCase, SortNo, Remark, FixTag
FROM T0100045
