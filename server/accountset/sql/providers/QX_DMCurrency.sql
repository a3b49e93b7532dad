-- SysTag: QX
-- SqlTag: DMCurrency
-- rights: 1006, 2052 | open
-- update: TableName=T0100035 | UpdateMode=1 | KeyFieldList=CurrCode
SELECT CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, Amt, LastPrcnt, AdjustTag, Active
FROM T0100035
