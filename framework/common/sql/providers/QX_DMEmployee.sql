-- SysTag: QX
-- SqlTag: DMEmployee
-- rights: 2004, 2005, 1820, 1312, 1031 | open
-- update: TableName=T0100025 | UpdateMode=1 | UpdateFieldList=EmpID,EmpCode,EmpName,EmpTitle,BsPhone,BsExt,BsEmail,EmpDate,EmpStatus,DeptID,FTCode,SexCa,Birthday,QQ1,QQ2,MSN,EMail,EMail2,Location,MainPage,HmPhone | KeyFieldList=EmpID

-- Employees with their department's code and name. The accountants' and
-- cashiers' registers and the salesperson, buyer and stock keeper dialogs
-- write the employee row of a person (its code, name, title and contact
-- fields; a new one with its joining date, the state "AC" and, for a post
-- of an office, the office's department and site) in their own
-- transaction. A new employee whose code is the number the staff
-- numbering (1025, 1) proposes today takes that number on the server.
SELECT EmpID, EmpCode, EmpName, EmpTitle, FTCode, DeptID, DeptCode, DeptName, BsAllPhone, BsPhone, BsExt, BsEmail,
       EmpDate, EmpStatus, Remark, SexCa, Birthday, QQ1, QQ2, MSN, EMail, EMail2, Location, MainPage, HmPhone
FROM (SELECT E.EmpID, E.EmpCode, E.EmpName, E.EmpTitle, E.FTCode, E.DeptID, D.DeptCode, D.DeptName, E.BsAllPhone,
             E.BsPhone, E.BsExt, E.BsEmail, E.EmpDate, E.EmpStatus, E.Remark, E.SexCa, E.Birthday, E.QQ1, E.QQ2,
             E.MSN, E.EMail, E.EMail2, E.Location, E.MainPage, E.HmPhone
      FROM T0100025 E
      LEFT JOIN T0100020 D ON D.DeptID = E.DeptID) TX
