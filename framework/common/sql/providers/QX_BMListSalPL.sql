-- SysTag: QX
-- SqlTag: BMListSalPL
-- rights: open

-- Sales price list headers as lists offer them (read only; the price-list module owns the writes).
SELECT PLCode, PLName, PLDesc, DocStatus, PLDisc, RndMthd, OGCode, DCCode, SACode, SOCode, StartDate, ExpireDate, ExpireTag, CurrCode
FROM T0108130
