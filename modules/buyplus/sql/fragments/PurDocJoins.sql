-- The joins of the purchase document header H for PurDocColumns.sql and the
-- currency C of its display format.
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
LEFT JOIN T0100025 BE ON BE.EmpID = H.BuyerID
LEFT JOIN T0103020 PO ON PO.POCode = H.POCode
LEFT JOIN T0103010 SU ON SU.SupplierID = H.SupplierID
LEFT JOIN T0103011 SG ON SG.SuppGroupID = SU.SuppGroupID
LEFT JOIN T0100095 ADR ON ADR.AddressID = SU.AddressID
LEFT JOIN T0110100 DST ON DST.ID = ADR.DistrictID
