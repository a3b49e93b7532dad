-- SysTag: QX
-- SqlTag: FINGLAutoPostItemForAcct
-- rights: 2054 | guarded
-- update: TableName=T0211012 | UpdateMode=0 | KeyFieldList=DocNum,DocIt,IDNum

SELECT DocNum, DocIt, IDNum, RowID, SumType, AcctValueType, AcctID, AcctCode, AcctName, ACItemFormat, Project,
       SupplierID, SuppCode, SuppName, CustomerID, CustCode, CustName, DeptID, DeptCode, DeptName, EmpID, EmpCode,
       EmpName, PartID, PartCode, PartDesc, POCode, OGCode, SOCode, FTCode, WHCode, WHName, DefRef1, DefRef2,
       DefRef3, DefRef4, DefRef5, DefRef6, DefRef7, DefRef8, ItemDesc, Coefficient, AcctType, LevelCode
FROM (SELECT F.DocNum, F.DocIt, F.IDNum, F.RowID, F.SumType, F.AcctValueType, F.AcctID, F.AcctCode, F.AcctName,
             F.ACItemFormat, F.Project, F.SupplierID, F.SuppCode, F.SuppName, F.CustomerID, F.CustCode, F.CustName,
             F.DeptID, F.DeptCode, F.DeptName, F.EmpID, F.EmpCode, F.EmpName, F.PartID, F.PartCode, F.PartDesc,
             F.POCode, F.OGCode, F.SOCode, F.FTCode, F.WHCode, F.WHName, F.DefRef1, F.DefRef2, F.DefRef3, F.DefRef4,
             F.DefRef5, F.DefRef6, F.DefRef7, F.DefRef8, F.ItemDesc, F.Coefficient, A.AcctType, A.LevelCode
      FROM T0211012 F
      LEFT JOIN T0102010 A ON A.AcctID = F.AcctID) TX
-- The terms of the automatic transfer formulas (T0211012) with the type and
-- level code of each term's account (read only; the run restricts a term's
-- check-item values to the account's subtree by them). Like the lines,
-- terms follow their line's renumbering: rows are written by every stored
-- column. The derived table lets conditions name every column unqualified.
