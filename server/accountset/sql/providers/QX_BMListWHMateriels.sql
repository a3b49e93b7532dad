-- SysTag: QX
-- SqlTag: BMListWHMateriels
-- rights: open

SELECT *
FROM T0101013
-- The stock rows of items per warehouse (read only), keyed by InvPartID,
-- InvFTCode and InvWHCode.
