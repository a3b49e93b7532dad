-- SysTag: QX
-- SqlTag: DMPO
-- rights: 1311 | open
-- update: TableName=T0103020 | UpdateMode=1 | UpdateFieldList=POCode,POName,PODeptID,PORemark | KeyFieldList=POCode

-- Purchase organisations with their department: the organisation's own
-- columns (code, full name, department id, remark) are written here; the
-- department's through QX_DMDept in the same transaction.
SELECT DeptID, PODeptID, POCode, FTCode, DeptCode, DeptName, POName, Prin, BsPhone, BsExt, BsFax, PORemark
FROM (SELECT ISNULL(O.PODeptID, -1) AS DeptID, O.PODeptID, O.POCode, D.FTCode, D.DeptCode, D.DeptName, O.POName,
             D.Prin, D.BsPhone, D.BsExt, D.BsFax, O.PORemark
      FROM T0103020 O
      LEFT JOIN T0100020 D ON D.DeptID = O.PODeptID) TX
