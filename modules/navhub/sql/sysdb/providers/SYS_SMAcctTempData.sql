-- SysTag: SYS
-- SqlTag: SMAcctTempData
-- rights: open

-- One template whole: each column the text of a data packet of the named
-- account-set rows (accounts, account types, statements, check items).
SELECT AcctTempCode, AcctTempDesc, AcctXMLData, AcctTypeXMLData, ReportXMLData, T0200096, T0200097, T0200098, T0200099,
       T0102053, T0102055
FROM T0102010
