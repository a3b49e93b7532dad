-- SysTag: QX
-- SqlTag: FINGLAutoPostItem
-- rights: 2054 | guarded
-- update: TableName=T0211011 | UpdateMode=0 | KeyFieldList=DocNum,DocIt

-- The lines of the automatic transfer definitions (T0211011). Deleting a
-- line renumbers the ones after it, so a save may hold two rows that pass
-- through one line number: rows are written by every stored column.
SELECT DocNum, DocIt, RowID, Explanation, AcctID, AcctCode, AcctName, ACItemFormat, Project, SupplierID, SuppCode,
       SuppName, CustomerID, CustCode, CustName, DeptID, DeptCode, DeptName, EmpID, EmpCode, EmpName, PartID,
       PartCode, PartDesc, POCode, OGCode, SOCode, FTCode, WHCode, WHName, DefRef1, DefRef2, DefRef3, DefRef4,
       DefRef5, DefRef6, DefRef7, DefRef8, ItemDesc, DC, ValueDesc, Coefficient, [Const], ConstValue, CE, AcctValue
FROM T0211011
