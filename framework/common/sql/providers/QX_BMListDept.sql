-- SysTag: QX
-- SqlTag: BMListDept
-- rights: open

-- Departments for the bills' header lists (read only); bills ask for the
-- departments of one plant ("WHERE FTCode = '<plant>'").
SELECT DeptID, DeptCode, DeptName, FTCode, BsAllPhone, Prin, Remark
FROM T0100020
