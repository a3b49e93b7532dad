-- SysTag: QX
-- SqlTag: BMListSuppMarque
-- rights: open

-- The supplier item set of the item-set picker: the session table
-- #TSuppMarque (SupplierID, PartID: the distinct items of one supplier),
-- which the trade documents drop and refill before showing the picker,
-- joined to the items and their main class. RowID is the item's id (one
-- row per item); SelTag, the picker's mark, starts unmarked.
SELECT M.PartID AS RowID, CAST(0 AS bit) AS SelTag, M.SupplierID, I.PartID, I.PartCode, I.PartDesc, I.Marque,
       I.SWWData, I.SearchKey, I.EANCode, C.MCCode, C.MCName
FROM #TSuppMarque M
JOIN T0101010 I ON I.PartID = M.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
