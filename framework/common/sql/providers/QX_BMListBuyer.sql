-- SysTag: QX
-- SqlTag: BMListBuyer
-- rights: open

-- Buyers: the employee of each buyer row with its purchase organisation (read only).
SELECT B.BuyerID, E.EmpCode AS BuyerCode, E.EmpName AS BuyerName, B.POCode, B.BeginDate
FROM T0103021 B
JOIN T0100025 E ON E.EmpID = B.BuyerID
