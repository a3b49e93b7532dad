-- SysTag: QX
-- SqlTag: DefPriceListSubIt
-- rights: open

-- Quantity breaks of sales price list items (read only here; the price-list module and the item save's repricing on the server own the writes).
SELECT PLCode, PartID, MinQty, DiscRat, UMCode, Price, TaxPrcnt, TaxPrice
FROM T0108132
