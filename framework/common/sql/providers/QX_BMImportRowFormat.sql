-- SysTag: QX
-- SqlTag: BMImportRowFormat
-- rights: open

-- The row format of line imports from workbooks: every field an import
-- row carries and its callers read, and no rows (the import dialog fills
-- them from the sheet). Each field is a column of the table whose column
-- it stands for, so that it has that column's type on every backend even
-- though no row comes back.
SELECT S.SourceID AS RowID, I.PartCode, I.PartDesc AS ItDesc, I.PartID, I.UMCode, U.UMName, I.CuxUM AS PackUM,
       U.UMName AS PackUMName, S.Price AS PackUMRate, S.Qty AS PackQty, S.Qty, I.DynamicUM, S.Price,
       S.Price AS FixPrice, S.FeePrice, X.Tax, X.TaxID, X.TaxRate AS TaxPrcnt, S.FreeTxt,
       S.DefProp0, S.DefProp1, S.DefProp2, S.DefProp3, S.DefProp4, S.DefProp5, S.DefProp6, S.DefProp7, S.DefProp8,
       S.DefProp9, S.CustPDesc, C.MCName, S.SourceID, S.PartNum AS VendeeNum, S.PartNum AS VendorNum,
       S.Qty AS Factor0, S.Qty AS Factor1, S.Qty AS Factor2, S.Qty AS Factor3, S.Qty AS Factor4, S.Qty AS Factor5,
       S.Qty AS Factor6, S.Qty AS Factor7, S.Qty AS Factor8, S.Qty AS Factor9
FROM T0360020 S
JOIN T0101010 I ON I.PartID = S.PartID
LEFT JOIN T0100045 U ON U.UMCode = I.UMCode
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100110 X ON X.TaxID = S.SourceID
WHERE 1 = 0
