-- SysTag: QX
-- SqlTag: BMListEmp
-- rights: open

-- Employees with their department (read only); EmpDesc is code and name.
-- The derived table lets conditions name every column unqualified
-- ("WHERE DeptID = <id>").
SELECT EmpID, EmpCode, EmpName, EmpDesc, DeptID, DeptCode, DeptName, FTCode, EmpTitle, BsAllPhone, BsEmail
FROM (SELECT E.EmpID, E.EmpCode, E.EmpName, ISNULL(E.EmpCode, '') + ' ' + ISNULL(E.EmpName, '') AS EmpDesc,
             E.DeptID, D.DeptCode, D.DeptName, E.FTCode, E.EmpTitle, E.BsAllPhone, E.BsEmail
      FROM T0100025 E
      LEFT JOIN T0100020 D ON D.DeptID = E.DeptID) TX
