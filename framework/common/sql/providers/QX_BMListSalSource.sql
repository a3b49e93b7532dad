-- SysTag: QX
-- SqlTag: BMListSalSource
-- rights: open

-- The item sources of customers (read only here): the party's part
-- number and description of each item, the stored trade figures, the
-- item's class, status and sales units (falling back to its base and pack
-- units) with their names, and whether it counts pack units on their own
-- (DynamicUM). The batch entry's work columns come empty: PackQty, the
-- pack rate PackUMRate and the factors Factor0 to Factor9.
SELECT S.SourceID, S.CustomerID, P.CustCode, P.CustName, S.PartID, I.PartCode, I.PartDesc, I.Marque, S.PartIndex, S.PartNum, S.CustPDesc,
       ISNULL(L.SalUM, I.UMCode) AS UMCode, U.UMName, ISNULL(L.SalPackUM, I.CuxUM) AS PackUM, PU.UMName AS PackUMName,
       CAST(NULL AS numeric(19,6)) AS PackQty, CAST(NULL AS numeric(19,6)) AS PackUMRate,
       S.Price, S.FeePrice, S.DefProp0, S.DefProp1, S.DefProp2, S.DefProp3, S.DefProp4, S.DefProp5, S.DefProp6,
       S.DefProp7, S.DefProp8, S.DefProp9, S.FreeTxt,
       CAST(NULL AS numeric(19,6)) AS Factor0, CAST(NULL AS numeric(19,6)) AS Factor1, CAST(NULL AS numeric(19,6)) AS Factor2,
       CAST(NULL AS numeric(19,6)) AS Factor3, CAST(NULL AS numeric(19,6)) AS Factor4, CAST(NULL AS numeric(19,6)) AS Factor5,
       CAST(NULL AS numeric(19,6)) AS Factor6, CAST(NULL AS numeric(19,6)) AS Factor7, CAST(NULL AS numeric(19,6)) AS Factor8,
       CAST(NULL AS numeric(19,6)) AS Factor9,
       S.Source, S.PartStatus, S.FixLead, S.VarLead, S.AskDate, S.ValidFrom, S.ValidTo, S.Qty, S.Qty AS QtyTotal,
       S.BusiTotal, S.CurrStock, S.AccesCount, I.DynamicUM, I.MCa, I.MCID, C.MCCode, C.MCName
FROM T0360020 S
JOIN T0101010 I ON I.PartID = S.PartID
LEFT JOIN T0108010 P ON P.CustomerID = S.CustomerID
LEFT JOIN T0101012 L ON L.SalPartID = S.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100045 U ON U.UMCode = ISNULL(L.SalUM, I.UMCode)
LEFT JOIN T0100045 PU ON PU.UMCode = ISNULL(L.SalPackUM, I.CuxUM)
