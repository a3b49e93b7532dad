-- SysTag: QX
-- SqlTag: BMListPurSource
-- rights: open

-- The item sources of suppliers (read only here): the party's part
-- number and description of each item, the stored trade figures, the
-- item's class, status and purchase units (falling back to its base and pack
-- units) with their names, and whether it counts pack units on their own
-- (DynamicUM). The batch entry's work columns come empty: PackQty, the
-- pack rate PackUMRate and the factors Factor0 to Factor9.
SELECT S.SourceID, S.SupplierID, P.SuppCode, P.SuppName, S.PartID, I.PartCode, I.PartDesc, I.Marque, S.PartIndex, S.PartNum, S.SuppPDesc,
       ISNULL(L.PurUM, I.UMCode) AS UMCode, U.UMName, ISNULL(L.PurPackUM, I.CuxUM) AS PackUM, PU.UMName AS PackUMName,
       CAST(NULL AS numeric(19,6)) AS PackQty, CAST(NULL AS numeric(19,6)) AS PackUMRate,
       S.Price, S.FeePrice, S.DefProp0, S.DefProp1, S.DefProp2, S.DefProp3, S.DefProp4, S.DefProp5, S.DefProp6,
       S.DefProp7, S.DefProp8, S.DefProp9, S.FreeTxt,
       CAST(NULL AS numeric(19,6)) AS Factor0, CAST(NULL AS numeric(19,6)) AS Factor1, CAST(NULL AS numeric(19,6)) AS Factor2,
       CAST(NULL AS numeric(19,6)) AS Factor3, CAST(NULL AS numeric(19,6)) AS Factor4, CAST(NULL AS numeric(19,6)) AS Factor5,
       CAST(NULL AS numeric(19,6)) AS Factor6, CAST(NULL AS numeric(19,6)) AS Factor7, CAST(NULL AS numeric(19,6)) AS Factor8,
       CAST(NULL AS numeric(19,6)) AS Factor9,
       S.Source, S.PartStatus, S.FixLead, S.VarLead, S.AskDate, S.ValidFrom, S.ValidTo, S.Qty, S.Qty AS QtyTotal,
       S.BusiTotal, S.CurrStock, S.AccesCount, I.DynamicUM, I.MCa, I.MCID, C.MCCode, C.MCName
FROM T0360010 S
JOIN T0101010 I ON I.PartID = S.PartID
LEFT JOIN T0103010 P ON P.SupplierID = S.SupplierID
LEFT JOIN T0101011 L ON L.PurPartID = S.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100045 U ON U.UMCode = ISNULL(L.PurUM, I.UMCode)
LEFT JOIN T0100045 PU ON PU.UMCode = ISNULL(L.PurPackUM, I.CuxUM)
