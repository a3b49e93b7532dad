-- SysTag: QX
-- SqlTag: DefSalSP
-- rights: 1820 | open
-- update: TableName=T0108120 | UpdateMode=1 | UpdateFieldList=SPID,SOCode,SGCode,BeginDate,EndDate,SpRemark | KeyFieldList=SPID,SOCode

-- Salespersons, one row per employee and sales office, with the employee's
-- code, name, title and contact fields (written through QX_DMEmployee in
-- the salesperson's transaction) and the office's department code, site
-- and person in charge. RowID keys the list's rows.
SELECT SpID, EmpID, SOCode, SGCode, EmpCode, EmpName, EmpTitle, SexCa, Birthday, BeginDate, EndDate, BsPhone, BsExt,
       BsEmail, QQ1, QQ2, MSN, EMail, EMail2, Location, MainPage, HmPhone, SpRemark, DeptCode, FTCode, Prin, RowID
FROM (SELECT S.SPID AS SpID, ISNULL(E.EmpID, -1) AS EmpID, S.SOCode, S.SGCode, E.EmpCode, E.EmpName, E.EmpTitle,
             E.SexCa, E.Birthday, S.BeginDate, S.EndDate, E.BsPhone, E.BsExt, E.BsEmail, E.QQ1, E.QQ2, E.MSN, E.EMail,
             E.EMail2, E.Location, E.MainPage, E.HmPhone, S.SpRemark, D.DeptCode, D.FTCode, D.Prin,
             CAST(S.SPID AS nvarchar(12)) + ':' + ISNULL(S.SOCode, '') AS RowID
      FROM T0108120 S
      LEFT JOIN T0100025 E ON E.EmpID = S.SPID
      LEFT JOIN T0108104 O ON O.SOCode = S.SOCode
      LEFT JOIN T0100020 D ON D.DeptID = O.SODeptID) TX
