-- SysTag: QX
-- SqlTag: SysInitInfo
-- rights: open
-- InitTag: true
-- DocTag: SysInitInfo
-- update: TableName=T0100000 | UpdateMode=1 | KeyFieldList=DefID
SELECT DefID, SysCur, Quantities, QuantitiesFormat, Rates, RatesFormat, Percentv, PercentFormat, BackupDate,
       GLNowPeriodID, CaptionPartCode, CaptionPartDesc, CaptionPartName, PartCustom,
       PartPropCount, PartFactorCount, PartFixcolCount, IncludeAcctCode, CostCalCase, StopAutoPost,
       ComOption, FinOption, PurOption, SalOption, InvOption, MftOption,
       InitialAudit, GLStartPeriodID, CashierStartPeriodID,
       PartFactorCalCase, PartFactorCalValus, PriceFor, RatifierLimit, CurrName,
       UseOrg, FinInfo1, FinInfo2, AddressID, AcctTempDesc, StartYear, YearPeriods,
       GLStartPeriodName, GLNowPeriodName, CashierNowPeriodID, CSPeriodName, CCPeriodName,
       InvStartPeriodID, InvNowPeriodID, KBPeriodName, KCPeriodName, ReDocnum, TagInfo,
       (SELECT PostingFrom FROM T0102000 WHERE PeriodID = T0100000.GLNowPeriodID) AS GLNowPostingFrom,
       (SELECT PostingTo FROM T0102000 WHERE PeriodID = T0100000.GLNowPeriodID) AS GLNowPostingTo,
       (SELECT PostingFrom FROM T0102000 WHERE PeriodID = T0100000.InvNowPeriodID) AS KCPostingFrom
FROM T0100000
-- The factor and price rules of bill lines and RatifierLimit are columns of
-- T0100000; GLNowPostingFrom/To are the first and last day of the current
-- period (NULL while GLNowPeriodID names none), KCPostingFrom the first
-- day of the current inventory period (InvNowPeriodID). A save writes only
-- T0100000's own columns.
