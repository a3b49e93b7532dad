-- The joins of the sales document header H for SalDocColumns.sql and the
-- currency C of its display format. The province PRV is found once per
-- customer (a derived table), not once per document or line.
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
LEFT JOIN T0100025 SE ON SE.EmpID = H.SpID
LEFT JOIN T0108104 SO ON SO.SOCode = H.SOCode
LEFT JOIN T0108101 OG ON OG.OGCode = H.OGCode
LEFT JOIN T0108011 CG ON CG.CustGroupID = H.CustGroupID
LEFT JOIN T0108103 SA ON SA.SACode = H.SACode
LEFT JOIN T0108102 DC ON DC.DCCode = H.DCCode
LEFT JOIN T0108010 CU ON CU.CustomerID = H.CustomerID
LEFT JOIN T0100007 ID ON ID.InduCode = CU.Industry
LEFT JOIN (SELECT CA.CustomerID, PRV.LevelCode, PRV.Name FROM T0108010 CA
           JOIN T0100095 ADR ON ADR.AddressID = CA.AddressID
           JOIN T0110100 DST ON DST.ID = ADR.DistrictID
           JOIN T0110100 PRV ON PRV.ID = dbo.GetLevelTypeID(DST.LevelCode, DST.GroupID, 12)) PRV
       ON PRV.CustomerID = H.CustomerID
