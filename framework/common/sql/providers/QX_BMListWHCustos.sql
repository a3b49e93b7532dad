-- SysTag: QX
-- SqlTag: BMListWHCustos
-- rights: open

-- Stock keepers of the warehouses with the keeper's name (read only); bills
-- ask for one plant and warehouse ("WHERE FTCode = '…' AND WHCode = '…'").
-- The derived table lets conditions name every column unqualified.
SELECT CustosID, EmpID, FTCode, WHCode, EmpCode, EmpName, BeginDate, EndDate, BsPhone, BsExt, BsEmail, CuRemark
FROM (SELECT C.CustosID, C.EmpID, C.FTCode, C.WHCode, E.EmpCode, E.EmpName, C.BeginDate, C.EndDate, C.BsPhone,
             C.BsExt, C.BsEmail, C.CuRemark
      FROM T0100031 C
      LEFT JOIN T0100025 E ON E.EmpID = C.EmpID) TX
