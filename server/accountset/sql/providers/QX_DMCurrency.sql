-- SysTag: QX
-- SqlTag: DMCurrency
-- rights: 1006, 2052 | open
-- update: TableName=T0100035 | UpdateMode=1 | UpdateFieldList=CurrCode,RndMthd,DeciDigit,FixPrcnt,FormatStr,CurrName,Symbol,Amt,LastPrcnt,AdjustTag,Active | KeyFieldList=CurrCode

-- The rate adjustment's two entry columns are read only: AdjustPrcnt (the
-- new rate, starting at the currency's rate) and AdjustOk (adjust this
-- currency, starting as it was last adjusted); the run stores them as
-- LastPrcnt and AdjustTag.
SELECT CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, Amt, LastPrcnt, AdjustTag, Active,
       FixPrcnt AS AdjustPrcnt, AdjustTag AS AdjustOk
FROM T0100035
