-- SysTag: QX
-- SqlTag: BMListBizTerm
-- rights: open
-- InitTag: true
-- DocTag: BizTerm

-- Trade terms, the shell's list BizTerm.
SELECT BizTerm, BizTermCode, BizTermDesc
FROM T0100041
