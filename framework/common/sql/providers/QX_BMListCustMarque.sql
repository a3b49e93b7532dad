-- SysTag: QX
-- SqlTag: BMListCustMarque
-- rights: open

-- The customer item set of the item-set picker: the session table
-- #TCustMarque (CustomerID, PartID: the distinct items of one customer),
-- which the trade documents drop and refill before showing the picker,
-- joined to the items and their main class. RowID is the item's id (one
-- row per item); SelTag, the picker's mark, starts unmarked.
SELECT M.PartID AS RowID, CAST(0 AS bit) AS SelTag, M.CustomerID, I.PartID, I.PartCode, I.PartDesc, I.Marque,
       I.SWWData, I.SearchKey, I.EANCode, C.MCCode, C.MCName
FROM #TCustMarque M
JOIN T0101010 I ON I.PartID = M.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
