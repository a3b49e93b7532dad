-- SysTag: QX
-- SqlTag: BMListSalMateriel
-- rights: open

-- The items with their sales units and their names (SalUM and SalPackUM,
-- falling back to the item's base and pack units) and the latest sales
-- date and price, for the lines that take an item by id or by the beginning
-- of its code: one row per item and site it has a stock row at (T0101015;
-- FTFTCode and FTCode the site), one row with both NULL for an item
-- without any. The line fill of sales documents reads the item's default
-- site and warehouse (with its name), digits, property check, stock flags,
-- base and minimum price, price control and sales tax with its rate.
SELECT I.PartID, I.PartCode, I.PartDesc, I.PartEDesc, I.Marque, I.MCa, I.MCID, C.MCCode, C.MCName, I.PartStatus,
       I.UMCode, U.UMName, I.CuxUM, I.DynamicUM, I.IsBuy, I.IsSale, I.SWWData, I.SearchKey, I.EANCode,
       ST.FTFTCode, ST.FTFTCode AS FTCode, L.LastSalDate, L.LastSalPric,
       ISNULL(L.SalUM, I.UMCode) AS SalUM, SU.UMName AS SalUMName,
       ISNULL(L.SalPackUM, I.CuxUM) AS SalPackUM, SP.UMName AS SalPackUMName,
       I.PartFTCode, I.PartWHCode, W.WHName, I.PackQtyToInt, I.QtyDecimal, I.PriceDecimal, I.PartDefCheck, I.StockMag,
       I.LotBatch, I.IsBatch, I.IsSerialNumber, I.IsBeginSerial, I.UsefulLife, I.MftrID, I.ValidDays, I.PartDefInfo,
       L.SalBasePrice, L.SalPricLimit, L.SalPricePol, L.SalGrossBuyPr, L.PartSalTaxID, TX.TaxRate AS SalTaxRate
FROM T0101010 I
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100045 U ON U.UMCode = I.UMCode
LEFT JOIN T0101012 L ON L.SalPartID = I.PartID
LEFT JOIN T0101015 ST ON ST.FTPartID = I.PartID
LEFT JOIN T0100045 SU ON SU.UMCode = ISNULL(L.SalUM, I.UMCode)
LEFT JOIN T0100045 SP ON SP.UMCode = ISNULL(L.SalPackUM, I.CuxUM)
LEFT JOIN T0100030 W ON W.FTCode = I.PartFTCode AND W.WHCode = I.PartWHCode
LEFT JOIN T0100110 TX ON TX.TaxID = L.PartSalTaxID
