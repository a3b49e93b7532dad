-- SysTag: QX
-- SqlTag: DMPurseBearer
-- rights: 2004 | open
-- update: TableName=T0211110 | UpdateMode=1 | UpdateFieldList=PurseBearerID,AccountantCertificate,BeginDate,PurseBearerRemark,Frozen,EndDate | KeyFieldList=PurseBearerID

-- The accountants' register with their employee's data (EmpID, code, name,
-- title, office phone, extension, e-mail: read here, written through
-- QX_DMEmployee in the same transaction).
SELECT PurseBearerID, EmpID, EmpCode, EmpTitle, EmpName, AccountantCertificate, BsPhone, BsExt, BsEmail, BeginDate,
       PurseBearerRemark, Frozen, EndDate
FROM (SELECT R.PurseBearerID, E.EmpID, E.EmpCode, E.EmpTitle, E.EmpName, R.AccountantCertificate, E.BsPhone, E.BsExt,
             E.BsEmail, R.BeginDate, R.PurseBearerRemark, R.Frozen, R.EndDate
      FROM T0211110 R LEFT JOIN T0100025 E ON E.EmpID = R.PurseBearerID) TX
