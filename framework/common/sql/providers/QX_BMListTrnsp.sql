-- SysTag: QX
-- SqlTag: BMListTrnsp
-- rights: open
-- InitTag: true
-- DocTag: Trnsp

-- Delivery methods, the shell's list Trnsp.
SELECT TrnspCode, TrnspDesc
FROM T0100042
