-- SysTag: QX
-- SqlTag: DMEmployee
-- rights: 2004, 2005 | open
-- update: TableName=T0100025 | UpdateMode=1 | UpdateFieldList=EmpID,EmpCode,EmpName,EmpTitle,BsPhone,BsExt,BsEmail,EmpDate,EmpStatus | KeyFieldList=EmpID

-- Employees with their department's code and name. The accountants' and
-- cashiers' registers write the employee row of a registered person (its
-- code, name, title, office phone and e-mail; a new one with its joining
-- date and the state "AC") in the register's transaction.
SELECT EmpID, EmpCode, EmpName, EmpTitle, FTCode, DeptID, DeptCode, DeptName, BsAllPhone, BsPhone, BsExt, BsEmail,
       EmpDate, EmpStatus, Remark
FROM (SELECT E.EmpID, E.EmpCode, E.EmpName, E.EmpTitle, E.FTCode, E.DeptID, D.DeptCode, D.DeptName, E.BsAllPhone,
             E.BsPhone, E.BsExt, E.BsEmail, E.EmpDate, E.EmpStatus, E.Remark
      FROM T0100025 E
      LEFT JOIN T0100020 D ON D.DeptID = E.DeptID) TX
