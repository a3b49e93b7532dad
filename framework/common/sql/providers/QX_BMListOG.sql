-- SysTag: QX
-- SqlTag: BMListOG
-- rights: open
-- InitTag: true
-- DocTag: SalOG

-- Sales divisions, the shell's list SalOG: the voucher lines' sales
-- division (OGCode) and its name.
SELECT OGCode, OGName
FROM T0108101
