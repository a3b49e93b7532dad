-- SysTag: QX
-- SqlTag: DMTax
-- rights: 1110 | open
-- update: TableName=T0100110 | UpdateMode=1 | UpdateFieldList=TaxID,Tax,TaxDesc,TaxRate,TaxType,TaxAcctID,TaxAcctCode,TaxAcctName,Remark | KeyFieldList=TaxID

-- Tax codes with the account the postings book the tax on (TaxAcctID) and
-- the name the posting messages quote (TaxDesc, stored as TaxName). Reads
-- are open (documents, postings, imports); the input and output tax
-- editors write it (TaxType "J" / "X") under the item master's type. A tax
-- that items or document lines name cannot be deleted.
SELECT TaxID, Tax, TaxName, TaxRate, Remark, TaxAcctID, TaxName AS TaxDesc, TaxType, TaxAcctCode, TaxAcctName
FROM T0100110
