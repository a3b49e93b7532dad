-- SysTag: QX
-- SqlTag: BMListProject
-- rights: open
-- InitTag: true
-- DocTag: Project

-- Projects, the shell's list Project.
SELECT Project, ProjCode, ProjTitle
FROM T0100048
