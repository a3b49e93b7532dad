-- SysTag: QX
-- SqlTag: SysDefValues
-- rights: 1001 | guarded

-- The default-value sets a user may point to.
SELECT DefValues, DefVDesc, Remark
FROM T0010040
