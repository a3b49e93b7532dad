-- SysTag: QX
-- SqlTag: BMListProperty
-- rights: open
-- update: TableName=T0100006 | UpdateMode=1 | KeyFieldList=PropID

-- Property lists (date-range presets, business modes, job titles) by PropType.
-- The finance staff registers keep the job titles (PropType "JobTitle")
-- through it.
SELECT PropID, PropType, PropValue, FixTag, SortNo, Remark, FreeTxt
FROM T0100006
