-- SysTag: QX
-- SqlTag: BMListGLAccountingConfigure
-- rights: open

SELECT *
FROM T0100040
-- The general posting-account configuration (one row, read only): the
-- accounts the posting rules book rounding, discounts, advances and
-- exchange differences on; every column, so the slots later modules add
-- arrive without a change here.
