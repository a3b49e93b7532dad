-- SysTag: QX
-- SqlTag: FINCostRules
-- rights: open
-- update: TableName=T0102015 | UpdateMode=1 | KeyFieldList=CostRulesID

SELECT CostRulesID, CostRulesCode, CostRulesName, Remark
FROM T0102015
