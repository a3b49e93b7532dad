-- SysTag: QX
-- SqlTag: DefPriceListSubIt
-- rights: open

-- Quantity breaks of sales price list items (read only here; the price-list module owns the writes).
SELECT PLCode, PartID, MinQty, DiscRat
FROM T0108132
