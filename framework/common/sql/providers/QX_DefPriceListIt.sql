-- SysTag: QX
-- SqlTag: DefPriceListIt
-- rights: open

-- Items of sales price lists with their pricing factor and where the quantity breaks begin (read only here; the price-list module owns the writes).
SELECT PLCode, PartID, DiscRat, SubDisc, MaxQty, Remark
FROM T0108131
