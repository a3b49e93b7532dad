-- SysTag: QX
-- SqlTag: DefPriceListIt
-- rights: 8020, 8021 | open
-- update: TableName=T0108131 | UpdateMode=1 | UpdateFieldList=PLCode,PartID,DiscRat,SubDisc,MaxQty,Remark,PLItem,ItNum,FlucRat,UMCode,Price,TaxID,TaxPrcnt,TaxPrice | KeyFieldList=PLCode,PartID

-- Items of sales price lists with their pricing factor and where the
-- quantity breaks begin (read by the sales documents; written by the
-- price-list editors and by the server's repricing). The editors read the
-- item, its class, unit name, sales base price, price limit and control and
-- last sale, and the list's factor and rounding method with each line; those
-- are not written. MinQty is 0 on every line (breaks are told apart by a
-- MinQty other than 0); Remark is the line's free text.
SELECT PLCode, PartID, DiscRat, SubDisc, MaxQty, Remark, PLItem, ItNum, FlucRat, UMCode, Price, TaxID, TaxPrcnt,
       TaxPrice, PartCode, PartDesc, MCID, MCCode, MCName, UMName, SalBasePrice, SalPricLimit, SalPricePol,
       LastSalDate, PLDisc, RndMthd, MinQty
FROM (SELECT R.PLCode, R.PartID, R.DiscRat, R.SubDisc, R.MaxQty, R.Remark, R.PLItem, R.ItNum, R.FlucRat, R.UMCode,
             R.Price, R.TaxID, R.TaxPrcnt, R.TaxPrice, I.PartCode, I.PartDesc, I.MCID, C.MCCode, C.MCName, U.UMName,
             S.SalBasePrice, S.SalPricLimit, S.SalPricePol, S.LastSalDate, H.PLDisc, H.RndMthd, 0 AS MinQty
      FROM T0108131 R
      LEFT JOIN T0101010 I ON I.PartID = R.PartID
      LEFT JOIN T0101001 C ON C.MCID = I.MCID
      LEFT JOIN T0100045 U ON U.UMCode = R.UMCode
      LEFT JOIN T0101012 S ON S.SalPartID = R.PartID
      LEFT JOIN T0108130 H ON H.PLCode = R.PLCode) TX
