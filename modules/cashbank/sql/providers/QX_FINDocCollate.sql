-- SysTag: QX
-- SqlTag: FINDocCollate
-- rights: 2142 | guarded
-- update: TableName=T0211600 | UpdateMode=1 | UpdateFieldList=CollateID,CollateDate,AcctID,CurrCode,CollateDebitFC,CollateCreditFC,TypeDesc,Remark,Maker,MakerID,MakeDate | KeyFieldList=CollateID

-- Bank reconciliation groups (T0211600) with, read-only, the ledger
-- account's code and name, the currency's name and format, and the bank
-- and bank account of the account's cashier row (T0211001) for the history.
SELECT G.CollateID, G.CollateDate, G.AcctID, G.CurrCode, G.CollateDebitFC, G.CollateCreditFC,
       G.TypeDesc, G.Remark, G.Maker, G.MakerID, G.MakeDate,
       A.AcctCode, A.AcctName, C.CurrName, T.BankName, T.BankAccountCode,
       ISNULL(T.DeciDigit, C.DeciDigit) AS DeciDigit, ISNULL(T.FormatStr, C.FormatStr) AS FormatStr
FROM T0211600 G
LEFT JOIN T0102010 A ON A.AcctID = G.AcctID
LEFT JOIN T0100035 C ON C.CurrCode = G.CurrCode
LEFT JOIN T0211001 T ON T.AcctID = G.AcctID AND T.CurrCode = G.CurrCode
