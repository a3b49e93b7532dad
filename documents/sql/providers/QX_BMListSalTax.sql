-- SysTag: QX
-- SqlTag: BMListSalTax
-- rights: open
-- InitTag: true
-- DocTag: SalTax

-- Tax codes as the shell's list SalTax: the tax picker of the 销售
-- documents' fee lines.
-- Taxes of the type "X" and those kept from before the types (NULL).
SELECT TaxID, Tax, TaxName, TaxRate, TaxName AS TaxDesc, TaxType
FROM T0100110
WHERE TaxType = 'X' OR TaxType IS NULL
