-- SysTag: QX
-- SqlTag: BMListSO
-- rights: open
-- InitTag: true
-- DocTag: SalSO

-- Sales offices, the shell's list SalSO.
SELECT SOCode, SOName, SODeptID
FROM T0108104
