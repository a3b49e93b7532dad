-- SysTag: QX
-- SqlTag: DMGLAccountingConfigure
-- rights: 2002 | open
-- InitTag: true
-- DocTag: GLAcct
-- update: TableName=T0100040 | UpdateMode=1 | KeyFieldList=RowID
SELECT RowID, SalAdvance, SalAdvanceCode, SalAdvanceName, SalCashDiscount, SalCashDiscountCode, SalCashDiscountName, PurAdvance, PurAdvanceCode, PurAdvanceName, PurCashDiscount, PurCashDiscountCode, PurCashDiscountName, RoundingAccount, RoundingAccountCode, RoundingAccountName, REDiffGain, REDiffGainCode, REDiffGainName, REDiffLoss, REDiffLossCode, REDiffLossName, ReconciliationDifference, ReconciliationDifferenceCode, ReconciliationDifferenceName, MBaseCost, MBaseCostCode, MBaseCostName, MBaseOCost, MBaseOCostCode, MBaseOCostName, PurPostingDifference, PurPostingDifferenceCode, PurPostingDifferenceName, SalPostingDifference, SalPostingDifferenceCode, SalPostingDifferenceName, AutoPost, PurAllowChangingCA, SalAllowChangingCA
FROM T0100040
-- The shell keeps it as CDS_GLAcct; the dialog reopens that copy after a save.
