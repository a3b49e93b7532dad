-- SysTag: QX
-- SqlTag: DOCPayInfo
-- rights: open
-- update: TableName=T0000070 | UpdateMode=1 | KeyFieldList=PayID
SELECT PayID, PayMethod, PayDate, ChequeNo, PayRemark, PeriodOfValidity, CreditNo, CreditName,
       MailingAddress, IdentityCard, CreditTel, KeepAccounts
FROM T0000070
