-- SysTag: QX
-- SqlTag: DMTax
-- rights: open

-- Tax codes (read only here).
SELECT TaxID, Tax, TaxName, TaxRate, Remark
FROM T0100110
