-- SysTag: QX
-- SqlTag: DMTax
-- rights: open

-- Tax codes (read only here), with the account the postings book the tax
-- on (TaxAcctID) and the name the posting messages quote (TaxDesc).
SELECT TaxID, Tax, TaxName, TaxRate, Remark, TaxAcctID, TaxName AS TaxDesc
FROM T0100110
