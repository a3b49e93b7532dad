-- SysTag: QX
-- SqlTag: BMListPurTax
-- rights: open
-- InitTag: true
-- DocTag: PurTax

-- Tax codes as the shell's list PurTax: the tax picker of the 采购
-- documents' fee lines.
SELECT TaxID, Tax, TaxName, TaxRate
FROM T0100110
