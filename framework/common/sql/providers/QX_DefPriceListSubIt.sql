-- SysTag: QX
-- SqlTag: DefPriceListSubIt
-- rights: 8020, 8021 | open
-- update: TableName=T0108132 | UpdateMode=1 | UpdateFieldList=PLCode,PartID,MinQty,DiscRat,UMCode,Price,TaxPrcnt,TaxPrice,PLItem,ItNum,SalPrice,MaxQty,FreeTxt | KeyFieldList=PLCode,PartID,MinQty

-- Quantity breaks of sales price list items (read by the sales documents;
-- written by the price-list editors and by the server's repricing). The
-- editors read the item, its class, unit name, sales base price, price
-- limit and control and the list item's tax code with each break; those
-- are not written. FlucRat is 1 and SubDisc "Y" on every break.
SELECT PLCode, PartID, MinQty, DiscRat, UMCode, Price, TaxPrcnt, TaxPrice, PLItem, ItNum, SalPrice, MaxQty, FreeTxt,
       PartCode, PartDesc, MCID, MCCode, MCName, UMName, SalBasePrice, SalPricLimit, SalPricePol, TaxID, FlucRat,
       SubDisc
FROM (SELECT R.PLCode, R.PartID, R.MinQty, R.DiscRat, R.UMCode, R.Price, R.TaxPrcnt, R.TaxPrice, R.PLItem, R.ItNum,
             R.SalPrice, R.MaxQty, R.FreeTxt, I.PartCode, I.PartDesc, I.MCID, C.MCCode, C.MCName, U.UMName,
             S.SalBasePrice, S.SalPricLimit, S.SalPricePol, L.TaxID, 1 AS FlucRat, 'Y' AS SubDisc
      FROM T0108132 R
      LEFT JOIN T0108131 L ON L.PLCode = R.PLCode AND L.PartID = R.PartID
      LEFT JOIN T0101010 I ON I.PartID = R.PartID
      LEFT JOIN T0101001 C ON C.MCID = I.MCID
      LEFT JOIN T0100045 U ON U.UMCode = R.UMCode
      LEFT JOIN T0101012 S ON S.SalPartID = R.PartID) TX
