-- SysTag: QX
-- SqlTag: DMCustos
-- rights: 1031 | open
-- update: TableName=T0100031 | UpdateMode=1 | UpdateFieldList=CustosID,EmpID,FTCode,WHCode,BeginDate,EndDate,BsPhone,BsExt,BsEmail,CuRemark | KeyFieldList=CustosID,FTCode,WHCode

-- Stock keepers, one row per employee, site and warehouse, with the
-- employee's code, name and title (written through QX_DMEmployee in the
-- keeper's transaction) and the warehouse's name. Remark is the keeper's
-- remark under the name the quick find uses; RowID keys the list's rows.
SELECT CustosID, EmpID, FTCode, WHCode, WHName, EmpCode, EmpName, EmpTitle, BeginDate, EndDate, BsPhone, BsExt, BsEmail,
       CuRemark, Remark, RowID
FROM (SELECT C.CustosID, C.EmpID, C.FTCode, C.WHCode, W.WHName, E.EmpCode, E.EmpName, E.EmpTitle, C.BeginDate,
             C.EndDate, C.BsPhone, C.BsExt, C.BsEmail, C.CuRemark, C.CuRemark AS Remark,
             CAST(C.CustosID AS nvarchar(12)) + ':' + C.FTCode + ':' + C.WHCode AS RowID
      FROM T0100031 C
      LEFT JOIN T0100025 E ON E.EmpID = C.CustosID
      LEFT JOIN T0100030 W ON W.FTCode = C.FTCode AND W.WHCode = C.WHCode) TX
