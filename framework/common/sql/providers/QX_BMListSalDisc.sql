-- SysTag: QX
-- SqlTag: BMListSalDisc
-- rights: open

-- Sales discount list headers as lists offer them (read only; the discount module owns the writes).
SELECT DiscCode, DiscName, DiscDesc, PLCode, DiscObj, CustomerID, CustGroupID, DocStatus, DiscRat, Comb
FROM T0108140
