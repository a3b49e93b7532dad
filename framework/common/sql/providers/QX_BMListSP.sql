-- SysTag: QX
-- SqlTag: BMListSP
-- rights: open

-- Salespersons: the employee of each salesperson row with its sales office (read only).
SELECT S.SPID, E.EmpCode AS SPCode, E.EmpName AS SPName, S.SOCode, S.SGCode, S.RGCode, S.BeginDate
FROM T0108120 S
JOIN T0100025 E ON E.EmpID = S.SPID
