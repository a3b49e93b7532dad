-- SysTag: QX
-- SqlTag: BMListSalTax
-- rights: open
-- InitTag: true
-- DocTag: SalTax

-- Tax codes as the shell's list SalTax: the tax picker of the 销售
-- documents' fee lines.
SELECT TaxID, Tax, TaxName, TaxRate
FROM T0100110
