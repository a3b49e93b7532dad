-- SysTag: QX
-- SqlTag: DefPriceListIt
-- rights: open

-- Items of sales price lists with their pricing factor and where the quantity breaks begin (read only here; the price-list module and the item save's repricing on the server own the writes).
SELECT PLCode, PartID, DiscRat, SubDisc, MaxQty, Remark, PLItem, ItNum, FlucRat, UMCode, Price, TaxID, TaxPrcnt, TaxPrice
FROM T0108131
