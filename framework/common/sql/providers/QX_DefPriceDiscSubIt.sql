-- SysTag: QX
-- SqlTag: DefPriceDiscSubIt
-- rights: 8030 | open
-- update: TableName=T0108142 | UpdateMode=1 | UpdateFieldList=DiscCode,PartID,MinQty,DiscRat,UMCode,SalPrice,Price,TaxPrcnt,TaxPrice,DiscItem,ItNum,MaxQty,FreeTxt | KeyFieldList=DiscCode,PartID,MinQty

-- Quantity breaks of sales discount list items (read by the sales
-- documents; written by the price-list editors and by the server's
-- repricing). The editors read the discount's price list (none or 0 as the
-- base list 1), the item, its class, unit name, sales base price, price
-- limit and control and the discount item's tax code with each break;
-- those are not written. SubDisc is "Y" on every break.
SELECT DiscCode, PartID, MinQty, DiscRat, UMCode, SalPrice, Price, TaxPrcnt, TaxPrice, DiscItem, ItNum, MaxQty,
       FreeTxt, PLCode, PartCode, PartDesc, MCID, MCCode, MCName, UMName, SalBasePrice, SalPricLimit, SalPricePol,
       TaxID, SubDisc
FROM (SELECT R.DiscCode, R.PartID, R.MinQty, R.DiscRat, R.UMCode, R.SalPrice, R.Price, R.TaxPrcnt, R.TaxPrice,
             R.DiscItem, R.ItNum, R.MaxQty, R.FreeTxt,
             CASE WHEN COALESCE(H.PLCode, 0) <= 0 THEN 1 ELSE H.PLCode END AS PLCode, I.PartCode, I.PartDesc, I.MCID,
             C.MCCode, C.MCName, U.UMName, S.SalBasePrice, S.SalPricLimit, S.SalPricePol, L.TaxID, 'Y' AS SubDisc
      FROM T0108142 R
      LEFT JOIN T0108140 H ON H.DiscCode = R.DiscCode
      LEFT JOIN T0108141 L ON L.DiscCode = R.DiscCode AND L.PartID = R.PartID
      LEFT JOIN T0101010 I ON I.PartID = R.PartID
      LEFT JOIN T0101001 C ON C.MCID = I.MCID
      LEFT JOIN T0100045 U ON U.UMCode = R.UMCode
      LEFT JOIN T0101012 S ON S.SalPartID = R.PartID) TX
