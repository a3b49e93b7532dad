-- SysTag: QX
-- SqlTag: FinGLCashFlowInit
-- rights: 2085 | guarded
-- update: TableName=T0211006 | UpdateMode=0 | KeyFieldList=DacvID,CurrCode

-- The cash-flow opening values (T0211006) that the opening-values form
-- reads and saves; the server refuses writes once a period was closed
-- since the ledger start (GLNowPeriodID other than GLStartPeriodID).
SELECT DacvID, DacvLevel, CurrCode, InitValue, InitValueFC
FROM T0211006
