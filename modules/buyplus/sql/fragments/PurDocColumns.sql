-- The purchase document header's supplier, department, buyer and province
-- columns every purchase query row takes and its contact and phone (H: the
-- header table, SU SG PO BE: the joins of PurDocJoins.sql).
       H.SuppCode, H.DocSuppName,
       SU.SuppGroupID, CAST(SG.SuppGroupName AS nvarchar(50)) AS SuppGroupName,
       H.POCode, CAST(PO.POName AS nvarchar(50)) AS POName,
       CAST(BE.EmpCode AS nvarchar(20)) AS BuyerCode, CAST(BE.EmpName AS nvarchar(50)) AS Buyer,
       CAST(NULL AS nvarchar(20)) AS StateCode, CAST(NULL AS nvarchar(50)) AS StateName,
       H.LinkMan, H.LinkPhone,
