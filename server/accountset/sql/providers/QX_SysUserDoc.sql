-- SysTag: QX
-- SqlTag: SysUserDoc
-- rights: 1001 | guarded

-- The voucher access definitions users point to.
SELECT UserDocID, UDDesc, Remark, UDLCode
FROM T0010030
