-- SysTag: QX
-- SqlTag: BMListPO
-- rights: open
-- InitTag: true
-- DocTag: POCode

-- Purchase organisations, the shell's list POCode.
SELECT POCode, POName, PODeptID
FROM T0103020
