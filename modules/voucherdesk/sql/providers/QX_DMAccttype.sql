-- SysTag: QX
-- SqlTag: DMAccttype
-- rights: 1006 | open
-- update: TableName=T0102011 | UpdateMode=1 | KeyFieldList=AcctType

SELECT AcctType, AcctTypeCode, AcctTypeDesc, AcctTypeDC, SYAdjust
FROM T0102011
