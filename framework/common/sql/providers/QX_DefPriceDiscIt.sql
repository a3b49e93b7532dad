-- SysTag: QX
-- SqlTag: DefPriceDiscIt
-- rights: 8030 | open
-- update: TableName=T0108141 | UpdateMode=1 | UpdateFieldList=DiscCode,PartID,DiscRat,SubDisc,MaxQty,Remark,BasePrice,UMCode,SalPrice,Price,TaxPrcnt,TaxPrice | KeyFieldList=DiscCode,PartID

-- Items of sales discount lists with their discount and where the quantity breaks begin (read by the sales documents; written by the price-list editors and by the server's repricing).
SELECT DiscCode, PartID, DiscRat, SubDisc, MaxQty, Remark, BasePrice, UMCode, SalPrice, Price, TaxPrcnt, TaxPrice
FROM T0108141
