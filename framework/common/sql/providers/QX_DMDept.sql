-- SysTag: QX
-- SqlTag: DMDept
-- rights: 1804, 1311 | open
-- update: TableName=T0100020 | UpdateMode=1 | UpdateFieldList=DeptID,DeptCode,DeptName,FTCode,BsPhone,BsExt,BsFax,Prin | KeyFieldList=DeptID

-- Departments. The sales offices' and purchase organisations' dialogs write
-- the department behind an office (code, name, site, phone, extension, fax,
-- person in charge) in the office's transaction.
SELECT DeptID, DeptCode, DeptName, FTCode, BsAllPhone, BsPhone, BsExt, BsFax, Prin, Remark
FROM T0100020
