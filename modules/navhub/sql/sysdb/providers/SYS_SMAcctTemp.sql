-- SysTag: SYS
-- SqlTag: SMAcctTemp
-- rights: open

-- The chart-of-accounts templates offered by the set-up wizard.
SELECT AcctTempCode, AcctTempDesc
FROM T0102010
