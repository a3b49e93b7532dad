-- SysTag: QX
-- SqlTag: BMListPartAcctConfig
-- rights: 1006, 1030 | open
-- update: TableName=T0102029 | UpdateMode=1 | KeyFieldList=PartAcctID
SELECT PartAcctID, Expenses, ExpensesCode, ExpensesName, Revenue, RevenueCode, RevenueName, Decreasing, DecreasingCode, DecreasingName, Increasing, IncreasingCode, IncreasingName, Stock, StockCode, StockName, AllocationCosts, AllocationCostsCode, AllocationCostsName, OnTheWay, OnTheWayCode, OnTheWayName, Consign, ConsignCode, ConsignName, Instalment, InstalmentCode, InstalmentName, MBaseCost, MBaseCostCode, MBaseCostName, MBaseOCost, MBaseOCostCode, MBaseOCostName
FROM T0102029
-- The posting-account sets of items (the account set's default set is the
-- one the item defaults row names).
