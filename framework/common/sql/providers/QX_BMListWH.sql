-- SysTag: QX
-- SqlTag: BMListWH
-- rights: open

-- Warehouses for the bills' header lists (read only); bills ask for the
-- warehouses of one plant ("WHERE FTCode = '<plant>'").
SELECT WHID, FTCode, WHCode, WHName, WHType, Overissue, Lock, Nettable, Location, Remark
FROM T0100030
