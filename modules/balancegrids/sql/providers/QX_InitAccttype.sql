-- SysTag: QX
-- SqlTag: InitAccttype
-- rights: open
-- InitTag: true
-- DocTag: Accttype

-- The account types as the shell's list CDS_Accttype: the balance tables
-- name their type rows after it and take a type's normal side from it.
SELECT AcctType, AcctTypeDesc, AcctTypeDC
FROM T0102011
