-- SysTag: QX
-- SqlTag: DefPriceListSubIt
-- rights: 8020, 8021 | open
-- update: TableName=T0108132 | UpdateMode=1 | UpdateFieldList=PLCode,PartID,MinQty,DiscRat,UMCode,Price,TaxPrcnt,TaxPrice | KeyFieldList=PLCode,PartID,MinQty

-- Quantity breaks of sales price list items (read by the sales documents; written by the price-list editors and by the server's repricing).
SELECT PLCode, PartID, MinQty, DiscRat, UMCode, Price, TaxPrcnt, TaxPrice
FROM T0108132
