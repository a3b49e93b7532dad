-- SysTag: QX
-- SqlTag: BMListFTMateriels
-- rights: open

SELECT *
FROM T0101015
-- The stock rows of items per plant (read only), keyed by FTPartID and
-- FTFTCode.
