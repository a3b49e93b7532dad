-- The derived columns behind SettleLineNames.sql over the lines table
-- ${Lines} (alias L): look-ups of the customer, account, sales office and
-- salesperson, joins of the supplier, department, warehouse, item and the
-- eight check-item values; closes the derived table Q.
             CAST((SELECT C.CustCode FROM T0108010 C WHERE C.CustomerID = L.CustomerID) AS nvarchar(30)) AS CustCode,
             CAST((SELECT C.CustName FROM T0108010 C WHERE C.CustomerID = L.CustomerID) AS nvarchar(100)) AS CustName,
             CAST((SELECT C.CustSName FROM T0108010 C WHERE C.CustomerID = L.CustomerID) AS nvarchar(50)) AS CustSName,
             CAST(NULL AS numeric(19,6)) AS ItCustBalance,
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = L.ItAcctID) AS nvarchar(68)) AS ItAcctCode,
             CAST((SELECT A.FullName FROM T0102010 A WHERE A.AcctID = L.ItAcctID) AS nvarchar(400)) AS ItAcctDesc,
             CAST((SELECT A.ACItemFormat FROM T0102010 A WHERE A.AcctID = L.ItAcctID) AS nvarchar(400)) AS ACItemFormat,
             CAST((SELECT S.SOName FROM T0108104 S WHERE S.SOCode = L.SOCode) AS nvarchar(50)) AS SOName,
             CAST((SELECT E.EmpCode FROM T0100025 E WHERE E.EmpID = L.EmpID) AS nvarchar(20)) AS EmpCode,
             CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = L.EmpID) AS nvarchar(50)) AS EmpName,
             S.SuppCode, S.SuppName, D.DeptCode, D.DeptName, W.WHName, P.PartCode AS ItPartCode, P.PartDesc AS ItPartDesc,
             V1.DacvCode AS DefRef1Code, V1.DacvName AS DefRef1Name,
             V2.DacvCode AS DefRef2Code, V2.DacvName AS DefRef2Name,
             V3.DacvCode AS DefRef3Code, V3.DacvName AS DefRef3Name,
             V4.DacvCode AS DefRef4Code, V4.DacvName AS DefRef4Name,
             V5.DacvCode AS DefRef5Code, V5.DacvName AS DefRef5Name,
             V6.DacvCode AS DefRef6Code, V6.DacvName AS DefRef6Name,
             V7.DacvCode AS DefRef7Code, V7.DacvName AS DefRef7Name,
             V8.DacvCode AS DefRef8Code, V8.DacvName AS DefRef8Name
      FROM ${Lines} L
      LEFT JOIN T0103010 S ON S.SupplierID = L.SupplierID
      LEFT JOIN T0100020 D ON D.DeptID = L.DeptID
      LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
      LEFT JOIN T0101010 P ON P.PartID = L.PartID
      LEFT JOIN T0102055 V1 ON V1.DacvID = L.DefRef1
      LEFT JOIN T0102055 V2 ON V2.DacvID = L.DefRef2
      LEFT JOIN T0102055 V3 ON V3.DacvID = L.DefRef3
      LEFT JOIN T0102055 V4 ON V4.DacvID = L.DefRef4
      LEFT JOIN T0102055 V5 ON V5.DacvID = L.DefRef5
      LEFT JOIN T0102055 V6 ON V6.DacvID = L.DefRef6
      LEFT JOIN T0102055 V7 ON V7.DacvID = L.DefRef7
      LEFT JOIN T0102055 V8 ON V8.DacvID = L.DefRef8) Q
