-- The purchase document header's supplier, department, buyer and province
-- columns every purchase query row takes and its contact and phone (H: the
-- header table, SU SG PO BE DST: the joins of PurDocJoins.sql; StateCode
-- and StateName are the district DST of the supplier's address itself).
       H.SuppCode, H.DocSuppName,
       SU.SuppGroupID, CAST(SG.SuppGroupName AS nvarchar(50)) AS SuppGroupName,
       H.POCode, CAST(PO.POName AS nvarchar(50)) AS POName,
       CAST(BE.EmpCode AS nvarchar(20)) AS BuyerCode, CAST(BE.EmpName AS nvarchar(50)) AS Buyer,
       CAST(DST.LevelCode AS nvarchar(100)) AS StateCode, CAST(DST.Name AS nvarchar(100)) AS StateName,
       H.LinkMan, H.LinkPhone,
