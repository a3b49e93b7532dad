-- SysTag: QX
-- SqlTag: BMListPurTax
-- rights: open
-- InitTag: true
-- DocTag: PurTax

-- Tax codes as the shell's list PurTax: the tax picker of the 采购
-- documents' fee lines.
-- Taxes of the type "J" and those kept from before the types (NULL).
SELECT TaxID, Tax, TaxName, TaxRate, TaxName AS TaxDesc, TaxType
FROM T0100110
WHERE TaxType = 'J' OR TaxType IS NULL
