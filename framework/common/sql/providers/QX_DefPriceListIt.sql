-- SysTag: QX
-- SqlTag: DefPriceListIt
-- rights: 8020, 8021 | open
-- update: TableName=T0108131 | UpdateMode=1 | UpdateFieldList=PLCode,PartID,DiscRat,SubDisc,MaxQty,Remark,PLItem,ItNum,FlucRat,UMCode,Price,TaxID,TaxPrcnt,TaxPrice | KeyFieldList=PLCode,PartID

-- Items of sales price lists with their pricing factor and where the quantity breaks begin (read by the sales documents; written by the price-list editors and by the server's repricing).
SELECT PLCode, PartID, DiscRat, SubDisc, MaxQty, Remark, PLItem, ItNum, FlucRat, UMCode, Price, TaxID, TaxPrcnt, TaxPrice
FROM T0108131
