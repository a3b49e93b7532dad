-- SysTag: QX
-- SqlTag: DefSalSO
-- rights: 1804 | open
-- update: TableName=T0108104 | UpdateMode=1 | UpdateFieldList=SOCode,SOName,SODeptID,SORemark | KeyFieldList=SOCode

-- Sales offices with their department: the office's own columns (code,
-- full name, department id, remark) are written here; the department's
-- (code, short name, site, phone, extension, fax, person in charge) through
-- QX_DMDept in the same transaction. DeptID is the department id (-1 for
-- an office whose department is missing).
SELECT DeptID, SODeptID, SOCode, FTCode, DeptCode, DeptName, SOName, Prin, BsPhone, BsExt, BsFax, SORemark
FROM (SELECT ISNULL(O.SODeptID, -1) AS DeptID, O.SODeptID, O.SOCode, D.FTCode, D.DeptCode, D.DeptName, O.SOName,
             D.Prin, D.BsPhone, D.BsExt, D.BsFax, O.SORemark
      FROM T0108104 O
      LEFT JOIN T0100020 D ON D.DeptID = O.SODeptID) TX
