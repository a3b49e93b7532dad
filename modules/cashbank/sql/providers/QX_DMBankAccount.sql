-- SysTag: QX
-- SqlTag: DMBankAccount
-- rights: 2007, read 2140 | open
-- update: TableName=T0100052 | UpdateMode=1 | UpdateFieldList=BankAcctID,BankAccountCode,BankID,CurrCode,BankAcctCashierID,CreateDate,Remark,BankAcctFrozen,BKBalance,BKBalanceFC | KeyFieldList=BankAcctID

-- The bank accounts (T0100052) with their bank's name and their currency's
-- name (CurrCode delivered too: the look-up's quick find compares it).
SELECT K.BankAcctID, K.BankAccountCode, K.BankID, K.CurrCode, K.BankAcctCashierID, K.CreateDate, K.Remark,
       K.BankAcctFrozen, K.BKBalance, K.BKBalanceFC,
       B.BankName, C.CurrName
FROM T0100052 K
LEFT JOIN T0100051 B ON B.BankID = K.BankID
LEFT JOIN T0100035 C ON C.CurrCode = K.CurrCode
