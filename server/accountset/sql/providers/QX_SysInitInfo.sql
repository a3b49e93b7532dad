-- SysTag: QX
-- SqlTag: SysInitInfo
-- rights: open
-- InitTag: true
-- DocTag: SysInitInfo
-- update: TableName=T0100000 | UpdateMode=1 | KeyFieldList=DefID
SELECT DefID, SysCur, Quantities, QuantitiesFormat, Rates, RatesFormat, Percentv, PercentFormat, BackupDate,
       GLNowPeriodID, CaptionPartCode, CaptionPartDesc, CaptionPartName, PartCustom,
       PartPropCount, PartFactorCount, PartFixcolCount, IncludeAcctCode, CostCalCase, StopAutoPost,
       ComOption, FinOption, PurOption, SalOption, InvOption, MftOption
FROM T0100000
