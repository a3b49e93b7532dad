-- SysTag: QX
-- SqlTag: DefPriceDiscSubIt
-- rights: open

-- Quantity breaks of sales discount list items (read only here; the price-list module owns the writes).
SELECT DiscCode, PartID, MinQty, DiscRat
FROM T0108142
