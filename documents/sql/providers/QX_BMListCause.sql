-- SysTag: QX
-- SqlTag: BMListCause
-- rights: open
SELECT CauseID, CauseType, CauseCode, CauseDesc, SortNo
FROM T0100058
-- The reasons list of the document forms, read by the data modules with
-- "WHERE CauseType = '0000'".
