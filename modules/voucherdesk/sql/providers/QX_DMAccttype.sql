-- SysTag: QX
-- SqlTag: DMAccttype
-- update: TableName=T0102011 | UpdateMode=1 | KeyFieldList=AcctType

SELECT AcctType, AcctTypeCode, AcctTypeDesc, AcctTypeDC, SYAdjust
FROM T0102011
