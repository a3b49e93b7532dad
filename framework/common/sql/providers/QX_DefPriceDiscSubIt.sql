-- SysTag: QX
-- SqlTag: DefPriceDiscSubIt
-- rights: open

-- Quantity breaks of sales discount list items (read only here; the price-list module and the item save's repricing on the server own the writes).
SELECT DiscCode, PartID, MinQty, DiscRat, UMCode, SalPrice, Price, TaxPrcnt, TaxPrice
FROM T0108142
