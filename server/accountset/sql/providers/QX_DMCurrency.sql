-- SysTag: QX
-- SqlTag: DMCurrency
-- rights: open
-- update: TableName=T0100035 | UpdateMode=1 | KeyFieldList=CurrCode
SELECT CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr
FROM T0100035
