-- SysTag: QX
-- SqlTag: BMListUM
-- rights: open

SELECT UMCode, UMName, UMCase, SortNo, Remark, FixTag
FROM T0100045
-- Units for look-ups (read only).
