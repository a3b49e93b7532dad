-- SysTag: QX
-- SqlTag: BMListPayMethod
-- rights: open
-- InitTag: true
-- DocTag: PayMethod

-- Payment methods with their category, the shell's list PayMethod (CDS_PayMethod).
SELECT PayMethod, PayCase, PayMthDesc
FROM T0100044
