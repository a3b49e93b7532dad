-- SysTag: QX
-- SqlTag: DMEmployee
-- rights: open

-- Employees with their department's code and name (read only).
SELECT E.EmpID, E.EmpCode, E.EmpName, E.EmpTitle, E.FTCode, E.DeptID, D.DeptCode, D.DeptName, E.BsAllPhone,
       E.BsEmail, E.EmpDate, E.Remark
FROM T0100025 E
LEFT JOIN T0100020 D ON D.DeptID = E.DeptID
