-- SysTag: QX
-- SqlTag: DMBankGroups
-- rights: 2006 | open
-- update: TableName=T0100050 | UpdateMode=1 | UpdateFieldList=BankGroupID,BankGroupName | KeyFieldList=BankGroupID

-- The bank groups (T0100050).
SELECT BankGroupID, BankGroupName
FROM T0100050
