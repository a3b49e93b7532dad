-- The joins of the sales document header H for SalDocColumns.sql and the
-- currency C of its display format.
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
LEFT JOIN T0100025 SE ON SE.EmpID = H.SpID
LEFT JOIN T0108104 SO ON SO.SOCode = H.SOCode
LEFT JOIN T0108101 OG ON OG.OGCode = H.OGCode
LEFT JOIN T0108011 CG ON CG.CustGroupID = H.CustGroupID
LEFT JOIN T0108103 SA ON SA.SACode = H.SACode
LEFT JOIN T0108102 DC ON DC.DCCode = H.DCCode
LEFT JOIN T0108010 CU ON CU.CustomerID = H.CustomerID
LEFT JOIN T0100007 ID ON ID.InduCode = CU.Industry
