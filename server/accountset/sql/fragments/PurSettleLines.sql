-- The lines of a purchase settlement (payment, refund) in the table
-- ${Lines} with the names of their supplier, account, purchase
-- organisation, buyer, customer, department, warehouse and item, and an
-- empty ItSuppBalance that the document fills.
SELECT {columns: server/accountset/sql/columns/SettleLine.sql supplier},
       SuppCode, SuppName, SuppSName,
       ItSuppBalance, ItAcctCode, ItAcctDesc, ACItemFormat, POName, EmpCode, EmpName, CustCode, CustName, DeptCode,
       DeptName, WHName, ItPartCode, ItPartDesc
FROM (SELECT {columns L.: server/accountset/sql/columns/SettleLine.sql supplier},
             CAST((SELECT S.SuppCode FROM T0103010 S WHERE S.SupplierID = L.SupplierID) AS nvarchar(30)) AS SuppCode,
             CAST((SELECT S.SuppName FROM T0103010 S WHERE S.SupplierID = L.SupplierID) AS nvarchar(100)) AS SuppName,
             CAST((SELECT S.SuppSName FROM T0103010 S WHERE S.SupplierID = L.SupplierID) AS nvarchar(50)) AS SuppSName,
             CAST(NULL AS numeric(19,6)) AS ItSuppBalance,
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = L.ItAcctID) AS nvarchar(68)) AS ItAcctCode,
             CAST((SELECT A.FullName FROM T0102010 A WHERE A.AcctID = L.ItAcctID) AS nvarchar(400)) AS ItAcctDesc,
             CAST((SELECT A.ACItemFormat FROM T0102010 A WHERE A.AcctID = L.ItAcctID) AS nvarchar(400)) AS ACItemFormat,
             CAST((SELECT P.POName FROM T0103020 P WHERE P.POCode = L.POCode) AS nvarchar(50)) AS POName,
             CAST((SELECT E.EmpCode FROM T0100025 E WHERE E.EmpID = L.EmpID) AS nvarchar(20)) AS EmpCode,
             CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = L.EmpID) AS nvarchar(50)) AS EmpName,
             CAST((SELECT C.CustCode FROM T0108010 C WHERE C.CustomerID = L.CustomerID) AS nvarchar(30)) AS CustCode,
             CAST((SELECT C.CustName FROM T0108010 C WHERE C.CustomerID = L.CustomerID) AS nvarchar(100)) AS CustName,
             CAST((SELECT D.DeptCode FROM T0100020 D WHERE D.DeptID = L.DeptID) AS nvarchar(20)) AS DeptCode,
             CAST((SELECT D.DeptName FROM T0100020 D WHERE D.DeptID = L.DeptID) AS nvarchar(50)) AS DeptName,
             CAST((SELECT W.WHName FROM T0100030 W WHERE W.FTCode = L.FTCode AND W.WHCode = L.WHCode) AS nvarchar(50)) AS WHName,
             CAST((SELECT I.PartCode FROM T0101010 I WHERE I.PartID = L.PartID) AS nvarchar(40)) AS ItPartCode,
             CAST((SELECT I.PartDesc FROM T0101010 I WHERE I.PartID = L.PartID) AS nvarchar(200)) AS ItPartDesc
      FROM ${Lines} L) Q
