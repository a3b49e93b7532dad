-- SysTag: QX
-- SqlTag: DefPriceDiscSubIt
-- rights: 8030 | open
-- update: TableName=T0108142 | UpdateMode=1 | UpdateFieldList=DiscCode,PartID,MinQty,DiscRat,UMCode,SalPrice,Price,TaxPrcnt,TaxPrice | KeyFieldList=DiscCode,PartID,MinQty

-- Quantity breaks of sales discount list items (read by the sales documents; written by the price-list editors and by the server's repricing).
SELECT DiscCode, PartID, MinQty, DiscRat, UMCode, SalPrice, Price, TaxPrcnt, TaxPrice
FROM T0108142
