-- SysTag: QX
-- SqlTag: DefPriceDiscIt
-- rights: open

-- Items of sales discount lists with their discount and where the quantity breaks begin (read only here; the price-list module and the item save's repricing on the server own the writes).
SELECT DiscCode, PartID, DiscRat, SubDisc, MaxQty, Remark, BasePrice, UMCode, SalPrice, Price, TaxPrcnt, TaxPrice
FROM T0108141
