-- SysTag: QX
-- SqlTag: DMDept
-- rights: open
SELECT DeptID, DeptCode, DeptName, FTCode, BsAllPhone, BsFax, Prin, Remark
FROM T0100020
