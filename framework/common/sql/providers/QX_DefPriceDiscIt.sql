-- SysTag: QX
-- SqlTag: DefPriceDiscIt
-- rights: 8030 | open
-- update: TableName=T0108141 | UpdateMode=1 | UpdateFieldList=DiscCode,PartID,DiscRat,SubDisc,MaxQty,Remark,BasePrice,UMCode,SalPrice,Price,TaxPrcnt,TaxPrice,DiscItem,ItNum,TaxID | KeyFieldList=DiscCode,PartID

-- Items of sales discount lists with their discount and where the quantity
-- breaks begin (read by the sales documents; written by the price-list
-- editors and by the server's repricing). The editors read the item, its
-- class, unit name, sales base price, price limit and control, the
-- discount's price list (none or 0 as the base list 1) with its factor and
-- rounding method with each line; those are not written. MinQty is 0 on
-- every line; Remark is the line's free text.
SELECT DiscCode, PartID, DiscRat, SubDisc, MaxQty, Remark, BasePrice, UMCode, SalPrice, Price, TaxPrcnt, TaxPrice,
       PLCode, PartCode, PartDesc, MCID, MCCode, MCName, UMName, SalBasePrice, SalPricLimit, SalPricePol, PLDisc,
       RndMthd, DiscItem, ItNum, TaxID, MinQty
FROM (SELECT R.DiscCode, R.PartID, R.DiscRat, R.SubDisc, R.MaxQty, R.Remark, R.BasePrice, R.UMCode, R.SalPrice,
             R.Price, R.TaxPrcnt, R.TaxPrice,
             CASE WHEN COALESCE(L.PLCode, 0) <= 0 THEN 1 ELSE L.PLCode END AS PLCode, I.PartCode, I.PartDesc, I.MCID, C.MCCode, C.MCName, U.UMName,
             S.SalBasePrice, S.SalPricLimit, S.SalPricePol, H.PLDisc, H.RndMthd, R.DiscItem, R.ItNum, R.TaxID,
             0 AS MinQty
      FROM T0108141 R
      LEFT JOIN T0108140 L ON L.DiscCode = R.DiscCode
      LEFT JOIN T0108130 H ON H.PLCode = CASE WHEN COALESCE(L.PLCode, 0) <= 0 THEN 1 ELSE L.PLCode END
      LEFT JOIN T0101010 I ON I.PartID = R.PartID
      LEFT JOIN T0101001 C ON C.MCID = I.MCID
      LEFT JOIN T0100045 U ON U.UMCode = R.UMCode
      LEFT JOIN T0101012 S ON S.SalPartID = R.PartID) TX
