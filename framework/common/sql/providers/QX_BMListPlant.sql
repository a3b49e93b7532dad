-- SysTag: QX
-- SqlTag: BMListPlant
-- rights: open
-- InitTag: true
-- DocTag: Plant

-- Plants, the shell's list Plant.
SELECT FTCode, FTName, Principal, Address, Phone, Remark
FROM T0100015
