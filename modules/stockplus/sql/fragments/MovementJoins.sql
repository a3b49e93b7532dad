-- The movement line L of T0101059 with its record header H and the names
-- the movement lists show: document kind T, item P and class M, warehouse
-- W, unit U, department D, supplier S and customer C.
      FROM T0101059 L
      JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry
      LEFT JOIN T0000050 T ON T.ObjType = L.ObjType
      LEFT JOIN T0101010 P ON P.PartID = L.PartID
      LEFT JOIN T0101001 M ON M.MCID = P.MCID
      LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
      LEFT JOIN T0100045 U ON U.UMCode = L.UMCode
      LEFT JOIN T0100020 D ON D.DeptID = H.DeptID
      LEFT JOIN T0103010 S ON S.SupplierID = H.SupplierID
      LEFT JOIN T0108010 C ON C.CustomerID = H.CustomerID
