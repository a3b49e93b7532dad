-- SysTag: QX
-- SqlTag: DefPriceDiscIt
-- rights: open

-- Items of sales discount lists with their discount and where the quantity breaks begin (read only here; the price-list module owns the writes).
SELECT DiscCode, PartID, DiscRat, SubDisc, MaxQty, Remark
FROM T0108141
